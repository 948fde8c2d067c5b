// Backup files: the layout written and read back, the checks a restore relies on, dated unique
// names, and a save that never replaces a file or leaves a broken one.
#include "filetest_helper.h"

#include "data/AllDataCategory.h"
#include "data/Profile13Info.h"
#include "data/Profile14Info.h"
#include "file/AbstractFile.h"
#include "file/AllDataFile.h"
#include "file/BackupFileName.h"
#include "file/FileResult.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using file::FileResult;

namespace {

// The only payload length the tests expect saveNew to accept for both keyboards used here. One
// byte more or less is rejected, and a saved file is this length plus a 24-byte header.
const int PayloadSize = 3723040;

// Fills every byte, so Qt::Uninitialized leaves nothing unset. Byte i is the low 8 bits of (7*i)
// XOR (i >> 11), so a header written at the wrong offset shows up in the comparison. For example,
// i = 1 gives 7, and i = 2048 gives 0x3800 ^ 1, which keeps the byte 0x01.
QByteArray payload(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7) ^ (i >> 11));
    return bytes;
}

// A file that cannot be opened reads as an empty array, so a missing file fails the comparison
// instead of the test stopping here.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}

class BackupFileTest : public QObject
{
    Q_OBJECT

private slots:
    void layoutRoundTrip_data();
    void layoutRoundTrip();
    void wrongPayloadIsNeverWritten_data();
    void wrongPayloadIsNeverWritten();
    void restoreRefusesBrokenFiles_data();
    void restoreRefusesBrokenFiles();
    void datedUniqueNames();
    void saveNewNeverReplaces();
};

void BackupFileTest::layoutRoundTrip_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QByteArray>("modelField");
    QTest::newRow("Ferro-B1") << "Ferro-B1" << QByteArray("Ferro-B1");
    // The compact model's name is written the way files name it.
    QTest::newRow("FERROA3") << "FERROA3 " << QByteArray("Ferro-A3");
}

// Saves a payload, checks the 24-byte header byte by byte, then loads the file through the same
// path a restore takes and checks the tag against the area sizes.
void BackupFileTest::layoutRoundTrip()
{
    QFETCH(QString, model);
    QFETCH(QByteArray, modelField);
    // Models that start with "FERROA" get the Profile13 profile and the rest get Profile14. The
    // cast gives both branches of ?: one pointer type.
    filetest::CurrentKeyboard keyboard(model.startsWith(QLatin1String("FERROA")) ? static_cast<data::KeyboardInfo *>(data::Profile13Info::instance())
                                                                                 : data::Profile14Info::instance(),
                                       model);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.AL7"));
    const QByteArray bytes = payload(PayloadSize);
    QCOMPARE(file::AllDataFile::saveNew(bytes, path), int(FileResult::Success));

    const QByteArray written = fileBytes(path);
    // Layout: bytes 0-15 hold the model field padded with NULs, 16-19 hold "DALH", 20-23 hold
    // zeros, and the payload follows unchanged. For example, "Ferro-B1" is 8 characters, so 8 NULs
    // follow it.
    QCOMPARE(written.size(), PayloadSize + 24);
    QCOMPARE(written.left(16), modelField.leftJustified(16, '\0'));
    QCOMPARE(written.mid(16, 4), QByteArray("DALH"));
    QCOMPARE(written.mid(20, 4), QByteArray(4, '\0'));
    QCOMPARE(written.mid(24), bytes);

    // Read back the way a restore reads it: same tag for writing, reading and the validity check.
    const file::AbstractFile::Prepared prepared =
        file::AbstractFile::prepareForSending(data::AllDataCategory::instance(), model, path);
    QCOMPARE(prepared.result, int(FileResult::Success));
    QCOMPARE(prepared.file->data, bytes);
    // prepareForSending should build an AllDataFile for the all-data category; if it doesn't,
    // QVERIFY stops the test before backup is used.
    auto *backup = dynamic_cast<file::AllDataFile *>(prepared.file.data());
    QVERIFY(backup);
    QVERIFY(backup->tagMatches());
    // 64 area sizes are recorded, and the last 8 of them are zero.
    QCOMPARE(backup->areaSizes.size(), 64);
    QCOMPARE(backup->areaSizes.mid(56), QVector<int>(8, 0).toList());
    // Sizes other than the current layout's are no backup of this keyboard.
    QList<int> other = backup->areaSizes;
    // +1 on one area and -1 on the next keep the total the same, so tagMatches must fail on the
    // individual sizes, not just on their sum.
    other[3] += 1;
    other[4] -= 1;
    backup->setAreaSizes(other);
    QVERIFY(!backup->tagMatches());
}

void BackupFileTest::wrongPayloadIsNeverWritten_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("one byte short") << PayloadSize - 1;
    QTest::newRow("one byte over") << PayloadSize + 1;
    QTest::newRow("empty") << 0;
}

void BackupFileTest::wrongPayloadIsNeverWritten()
{
    QFETCH(int, size);
    filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), QStringLiteral("Ferro-B1"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.AL7"));
    // A wrong length fails with FormatError before any file exists, and the next line checks that
    // nothing was created.
    QCOMPARE(file::AllDataFile::saveNew(payload(size), path), int(FileResult::FormatError));
    QVERIFY(!QFileInfo::exists(path));
}

void BackupFileTest::restoreRefusesBrokenFiles_data()
{
    QTest::addColumn<int>("cut");         // bytes cut from the end
    QTest::addColumn<QByteArray>("tag");  // written at offset 16
    QTest::addColumn<QString>("target");  // the connected keyboard's model
    QTest::addColumn<int>("result");

    QTest::newRow("cut short by one byte") << 1 << QByteArray("DALH") << "Ferro-B1" << int(FileResult::FormatError);
    // Cutting PayloadSize bytes leaves only the 24-byte header.
    QTest::newRow("only the header") << PayloadSize << QByteArray("DALH") << "Ferro-B1" << int(FileResult::FormatError);
    QTest::newRow("another tag") << 0 << QByteArray("AL7F") << "Ferro-B1" << int(FileResult::FormatError);
    // The file is an intact Ferro-B1 backup and the connected keyboard is a Ferro-A1, so the model
    // is what gets refused.
    QTest::newRow("another model's backup") << 0 << QByteArray("DALH") << "Ferro-A1" << int(FileResult::ModelMismatch);
}

void BackupFileTest::restoreRefusesBrokenFiles()
{
    QFETCH(int, cut);
    QFETCH(QByteArray, tag);
    QFETCH(QString, target);
    QFETCH(int, result);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.AL7"));
    {
        filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), QStringLiteral("Ferro-B1"));
        QCOMPARE(file::AllDataFile::saveNew(payload(PayloadSize), path), int(FileResult::Success));
    }
    QByteArray bytes = fileBytes(path);
    // The tag has the same length as "DALH", so the size changes only by cut; with cut 0, only the
    // tag differs.
    bytes.replace(16, 4, tag);
    bytes.chop(cut);
    QFile f(path);
    // Truncate drops the old tail, so a chopped file really is shorter on disk.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();

    filetest::CurrentKeyboard keyboard(target == QLatin1String("Ferro-A1") ? static_cast<data::KeyboardInfo *>(data::Profile13Info::instance())
                                                                           : data::Profile14Info::instance(),
                                       target);
    QCOMPARE(file::AbstractFile::prepareForSending(data::AllDataCategory::instance(), target, path).result, result);
}

void BackupFileTest::datedUniqueNames()
{
    QTemporaryDir dir;
    const QDateTime time(QDate(2026, 12, 13), QTime(9, 5));
    const QString first = file::BackupFileName::dated(QStringLiteral(" Ferro-A1 "), time);
    // The model name is trimmed, and the date and time become yyMMdd_HHmm: 2026-12-13 09:05 gives
    // 261213_0905.
    QCOMPARE(first, QStringLiteral("Ferro-A1_261213_0905.AL7"));
    QCOMPARE(file::BackupFileName::unused(QDir(dir.path()), first), first);
    QStringList taken;
    // Each pass creates one more file and then asks again. With the plain name taken the answer is
    // "(2)"; once "(2)" is taken as well, it is "(3)".
    for (const QString &name : {first, QStringLiteral("Ferro-A1_261213_0905(2).AL7")}) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        taken << file::BackupFileName::unused(QDir(dir.path()), first);
    }
    QCOMPARE(taken, (QStringList{"Ferro-A1_261213_0905(2).AL7", "Ferro-A1_261213_0905(3).AL7"}));
    // A name from a model name that would be a path stays one name.
    QCOMPARE(file::BackupFileName::dated(QStringLiteral("../x"), time), QStringLiteral(".._x_261213_0905.AL7"));
    // The safety backup of a restore says so in its name.
    QCOMPARE(file::BackupFileName::dated(QStringLiteral("Ferro-A1"), time, file::BackupFileName::beforeRestoreNote()),
             QStringLiteral("Ferro-A1_261213_0905 before restore.AL7"));
}

void BackupFileTest::saveNewNeverReplaces()
{
    filetest::CurrentKeyboard keyboard(data::Profile14Info::instance(), QStringLiteral("Ferro-B1"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("b.AL7"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    // An existing file makes saveNew fail with CannotWrite, and the next line checks its bytes are
    // untouched.
    QCOMPARE(file::AllDataFile::saveNew(payload(PayloadSize), path), int(FileResult::CannotWrite));
    QCOMPARE(fileBytes(path), QByteArray("mine"));
    // An unwritable folder leaves nothing behind either.
    QCOMPARE(file::AllDataFile::saveNew(payload(PayloadSize), dir.filePath(QStringLiteral("no/such/b.AL7"))),
             int(FileResult::CannotWrite));
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(BackupFileTest)
#include "tst_backupfile.moc"
