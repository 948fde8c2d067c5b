// Saving never leaves a broken file in place of a good one, and every failure is a result code.
#include "filetest_helper.h"

#include "data/Profile14Info.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/SongDataCategory.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"
#include "file/SampleDataFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace qel::vkpr;
using file::FileResult;

class UserDataFileSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void existingFileSurvivesFailedWrite();
    void failuresBeforeWriting_data();
    void failuresBeforeWriting();
    void loadFailures();
    void deviceFailures();
    void sequentialDevices();

private:
    QSharedPointer<file::AbstractFile> songFile(int payloadSize);
    // One temporary directory is shared by every test of the class. init empties it before each
    // test, and it is removed along with the object.
    QTemporaryDir dir;
};

namespace {
// A file that cannot be opened reads as an empty array.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns true only when the file opens and every byte is written.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A stream (pipe-like) device: its size is unknown until it ends.
class Stream : public QIODevice
{
public:
    // The device opens itself for reading and serves head, then 'x' bytes, until total bytes have
    // gone out, so total may far exceed head.
    Stream(QByteArray head, qint64 total) : head(std::move(head)), left(total) { open(QIODevice::ReadOnly); }
    // Being sequential, it gives readers no length up front; they must read until no more data
    // comes.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        // Never hands out more than is left. Once left is 0, reads return 0.
        const qint64 n = qMin(max, left);
        for (qint64 i = 0; i < n; ++i, ++sent)
            out[i] = sent < head.size() ? head.at(int(sent)) : 'x';
        left -= n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray head;
    qint64 left;
    qint64 sent = 0;
};

// Caps the size of files this process may write, so that a write fails part-way as on a full disk.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered. SIGXFSZ is ignored so that an oversized write fails with an
    // error instead of ending the process. active records whether setrlimit succeeded, which tests
    // check first.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN); // fail the write instead of killing us
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the earlier limit and signal handler when the scope ends, so later writes are not
    // capped.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool active = false;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};
}

// QtTest calls init before each test. Removing every file, hidden ones too, lets a test list the
// directory and find only its own files.
void UserDataFileSave::init()
{
    QVERIFY(dir.isValid());
    QDir d(dir.path());
    for (const QString &name : d.entryList(QDir::Files | QDir::Hidden))
        d.remove(name);
}

QSharedPointer<file::AbstractFile> UserDataFileSave::songFile(int payloadSize)
{
    QSharedPointer<file::AbstractFile> song = data::SongDataCategory::instance()->createFile();
    song->setData(QByteArray(payloadSize, '\x42'));
    return song;
}

void UserDataFileSave::existingFileSurvivesFailedWrite()
{
    filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), "Ferro-B1");
    const QString path = dir.filePath("kept.CMF");
    const QByteArray old = file::SampleDataFiles::fileBytes(data::SongDataCategory::instance(), 0);
    QVERIFY(writeFile(path, old));

    {
        FileSizeLimit limit(4096);
        QVERIFY(limit.active);
        // A 64 KiB song cannot fit under the 4096-byte limit, so replace must report the failure
        // as a result code.
        QCOMPARE(songFile(64 * 1024)->replace(path), int(FileResult::CannotWrite));
    }
    // The failed replace leaves the old sample bytes in place.
    QCOMPARE(readAll(path), old);
    // No half-written temporary file is left next to it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.CMF"});

    // A plain save never replaces it; without the limit a replace does, completely.
    QCOMPARE(songFile(64 * 1024)->save(path), int(FileResult::CannotWrite));
    QCOMPARE(readAll(path), old);
    QCOMPARE(songFile(64 * 1024)->replace(path), int(FileResult::Success));
    // 65536 payload bytes plus 36 bytes of header and trailer give 65572.
    QCOMPARE(readAll(path).size(), 64 * 1024 + 36);
}

void UserDataFileSave::failuresBeforeWriting_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("bankWithBrokenRecords");
    QTest::addColumn<int>("result");
    QTest::newRow("missing folder") << "no-such-folder/a.CMF" << false << int(FileResult::CannotWrite);
    QTest::newRow("target is a folder") << "folder" << false << int(FileResult::CannotWrite);
    // Data that would not read back is refused before anything is opened.
    QTest::newRow("bank that would not read back") << "kept.RBK" << true << int(FileResult::FormatError);
}

void UserDataFileSave::failuresBeforeWriting()
{
    QFETCH(QString, target);
    QFETCH(bool, bankWithBrokenRecords);
    QFETCH(int, result);
    filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), "Ferro-B1");
    // The "folder" target is a directory with content, so a save must neither remove nor replace
    // it.
    QVERIFY(QDir(dir.path()).mkpath("folder/inside"));
    const QString path = dir.filePath(target);
    const QByteArray old("previous contents");
    // Only the plain file name gets earlier contents, which must survive the failed save.
    if (!target.contains('/') && target != "folder")
        QVERIFY(writeFile(path, old));

    QSharedPointer<file::AbstractFile> f = bankWithBrokenRecords
                                               ? data::RegistrationBankDataCategory::instance()->createFile()
                                               : songFile(100);
    if (bankWithBrokenRecords)
        f->setData(QByteArray("REGH not a record"));
    QCOMPARE(f->save(path), result);
    if (target == "folder")
        QVERIFY(QFileInfo(dir.filePath("folder/inside")).isDir());
    else if (!target.contains('/'))
        QCOMPARE(readAll(path), old);
    else
        QVERIFY(!QFile::exists(path));
}

void UserDataFileSave::loadFailures()
{
    QSharedPointer<file::AbstractFile> f = data::RhythmDataCategory::instance()->createFile();
    QCOMPARE(f->load(dir.filePath("missing.AC7")), int(FileResult::CannotRead));
    // A directory path is a read error, like a missing file, while an empty readable file is a
    // format error.
    QCOMPARE(f->load(dir.path()), int(FileResult::CannotRead));
    const QString empty = dir.filePath("empty.AC7");
    QVERIFY(writeFile(empty, QByteArray()));
    QCOMPARE(f->load(empty), int(FileResult::FormatError));
    // A file far larger than any user data is refused without being read into memory.
    const QString huge = dir.filePath("huge.AC7");
    {
        QFile h(huge);
        QVERIFY(h.open(QIODevice::WriteOnly));
        // resize sets the length to one byte over maxFileSize without writing that data.
        QVERIFY(h.resize(file::AbstractFile::maxFileSize + 1));
    }
    QCOMPARE(f->load(huge), int(FileResult::FormatError));
}

void UserDataFileSave::deviceFailures()
{
    filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), "Ferro-B1");
    QByteArray storage;
    QBuffer readOnly(&storage);
    QVERIFY(readOnly.open(QIODevice::ReadOnly));
    QCOMPARE(songFile(10)->saveToDevice(readOnly), int(FileResult::CannotWrite));

    QBuffer writeOnly(&storage);
    QVERIFY(writeOnly.open(QIODevice::WriteOnly));
    // Loading from a write-only device is a read error, while saving to it works: 10 payload bytes
    // plus 36 give 46.
    QCOMPARE(songFile(10)->loadFromDevice(writeOnly), int(FileResult::CannotRead));
    QCOMPARE(songFile(10)->saveToDevice(writeOnly), int(FileResult::Success));
    QCOMPARE(storage.size(), 46);
}

void UserDataFileSave::sequentialDevices()
{
    filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), "Ferro-B1");
    const QByteArray song = file::SampleDataFiles::fileBytes(data::SongDataCategory::instance(), 0);
    Stream whole(song, song.size());
    QSharedPointer<file::AbstractFile> f = data::SongDataCategory::instance()->createFile();
    QCOMPARE(f->loadFromDevice(whole), int(FileResult::Success));
    // The song's data is its bytes from offset 32 up to the 4-byte trailer.
    QCOMPARE(f->data, song.mid(32, song.size() - 36));
    // An endless stream is cut off at the largest file size, not read into memory whole.
    Stream endless("MThd", file::AbstractFile::maxFileSize + 2);
    QCOMPARE(f->loadFromDevice(endless), int(FileResult::FormatError));
}

QTEST_GUILESS_MAIN(UserDataFileSave)
#include "tst_userdatafilesave.moc"
