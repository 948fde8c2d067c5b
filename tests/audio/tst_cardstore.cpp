// The owner of the card: names from the catalogue that are no plain card file names are never
// paths, deletes go by file name and keep what they must when a step fails, and deleted audio
// lands in the trash.
#include "audio/CardFileAttributes.h"
#include "audio/CardStore.h"
#include "file/FileResult.h"

#include "audio_helper.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace qel::vkpr;
using audio::CardStore;
using file::CardAudioControlFile;

namespace {

CardAudioControlFile::Entry entry(const QString &name, const QString &suffix, int kind = CardAudioControlFile::PlayOnly44100)
{
    CardAudioControlFile::Entry e;
    e.name = name;
    e.suffix = suffix;
    e.kind = kind;
    e.dataSize = 4;
    e.displayName = name.left(12);
    return e;
}

// The immutable flag makes a file unwritable even for root; false where the file system lacks it.
bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

}

class TestCardStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void deleteGoesByFileName();
    void unreadableNamesAreNeverPaths_data();
    void unreadableNamesAreNeverPaths();
    void unwritableCatalogueDeletesNothing();
    void fileThatCannotBeTrashedStaysListed();

private:
    // Deep enough that the hostile names' "../.." stays inside the test's folder.
    QString musicdat() const { return card->filePath("sd/card/MUSICDAT"); }
    QString trashed(const QString &name) const { return home.filePath("data/Trash/files/" + name); }
    // A play-only file on the card, protected as the keyboard leaves it.
    void putFile(const QString &name)
    {
        audiotest::writeFile(QDir(musicdat()).filePath(name), "audio of " + name.toLatin1());
        QVERIFY(audio::CardFileAttributes::protect(QDir(musicdat()).filePath(name)));
    }
    void saveCatalogue(const QList<CardAudioControlFile::Entry> &entries)
    {
        CardAudioControlFile c{QDir(musicdat())};
        c.setEntries(entries);
        QCOMPARE(c.save(), 0);
    }

    QTemporaryDir home;
    std::unique_ptr<QTemporaryDir> card;
};

void TestCardStore::initTestCase()
{
    // The trash of the user this test plays, on the same file system as the card folders.
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data")));
}

void TestCardStore::init()
{
    card = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(musicdat()));
}

void TestCardStore::deleteGoesByFileName()
{
    // A stale entry (its file is gone) listed first, as the keyboard may leave one.
    for (const QString name : {"BEE.WV7", "CEE.WV7", "DEE.WV7"})
        putFile(name);
    saveCatalogue({entry("AAA", "WV7"), entry("REC1", "WAV", CardAudioControlFile::RecPlay), entry("BEE", "WV7"),
                   entry("CEE", "WV7"), entry("DEE", "WV7")});
    CardStore store{QDir(musicdat())};
    const CardStore::Removal removal = store.remove({"BEE.WV7", "DEE.WV7"});
    QCOMPARE(int(removal.result), int(CardStore::Result::Done));
    QCOMPARE(removal.removed, (QStringList{"BEE.WV7", "DEE.WV7"}));
    QVERIFY(removal.kept.isEmpty());

    CardStore after{QDir(musicdat())};
    QCOMPARE(after.load(), 0);
    QStringList listed;
    for (const auto &e : after.entries())
        listed << e.fileName();
    // The stale entry is dropped on the way; a recording never is.
    QCOMPARE(listed, (QStringList{"REC1.WAV", "CEE.WV7"}));
    QVERIFY(QFile::exists(QDir(musicdat()).filePath("CEE.WV7")));
    for (const QString name : {"BEE.WV7", "DEE.WV7"}) {
        QVERIFY(!QFile::exists(QDir(musicdat()).filePath(name)));
        QCOMPARE(audiotest::readFile(trashed(name)), "audio of " + name.toLatin1());
    }
    QVERIFY(audio::CardFileAttributes::read(after.cataloguePath()).readOnly);
}

void TestCardStore::unreadableNamesAreNeverPaths_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("parent folders") << "../../vi" << "ctm";
    QTest::newRow("separator in the suffix") << "x" << "/.."; // "x./.."
    QTest::newRow("backslash") << "..\\vi" << "ctm";
    QTest::newRow("dot name") << ".." << "ctm";
    QTest::newRow("control byte") << QStringLiteral("A\x01") << "WV7";
    QTest::newRow("empty name") << "" << "WV7";
    QTest::newRow("empty suffix") << "VICTIM" << "";
    // FAT allows no colon, and a leading one makes Qt read its own resources (the fuzz seed
    // "colon-name" holds that case).
    QTest::newRow("colon") << "VIC:TIM" << "WV7";
}

void TestCardStore::unreadableNamesAreNeverPaths()
{
    QFETCH(QString, name);
    QFETCH(QString, suffix);
    const CardAudioControlFile::Entry hostile = entry(name, suffix);
    // Whatever the name would reach, in the folder or outside it, exists and is writable.
    const QString reached = QDir::cleanPath(QDir(musicdat()).absoluteFilePath(hostile.fileName()));
    QVERIFY(reached.startsWith(card->path()));
    QDir().mkpath(QFileInfo(reached).absolutePath());
    if (!QFileInfo(reached).isDir())
        audiotest::writeFile(reached, "victim");
    const QByteArray before = QFileInfo(reached).isDir() ? QByteArray() : audiotest::readFile(reached);
    putFile("KEEP.WV7");
    saveCatalogue({hostile, entry("KEEP", "WV7")});

    CardStore store{QDir(musicdat())};
    QCOMPARE(store.load(), 0);
    QCOMPARE(store.entries().size(), 2);
    QVERIFY(!CardStore::isReadable(store.entries().at(0)));
    QVERIFY(store.audioPath(store.entries().at(0)).isEmpty());
    QVERIFY(CardStore::isReadable(store.entries().at(1)));

    const CardStore::Removal removal = store.remove({hostile.fileName()});
    QVERIFY(removal.removed.isEmpty());
    QVERIFY(QFileInfo::exists(reached));
    if (!before.isNull()) {
        QCOMPARE(audiotest::readFile(reached), before);
        QVERIFY(!audio::CardFileAttributes::read(reached).readOnly);
    }
    // Still listed: the name is the keyboard's, only not ours to use.
    QCOMPARE(store.entries().size(), 2);
}

void TestCardStore::unwritableCatalogueDeletesNothing()
{
    putFile("FOX.WV7");
    saveCatalogue({entry("FOX", "WV7")});
    CardStore store{QDir(musicdat())};
    const QString catalogue = store.cataloguePath();
    const QByteArray before = audiotest::readFile(catalogue);
    if (!setImmutable(catalogue, true))
        QSKIP("this file system has no immutable flag");
    const CardStore::Removal removal = store.remove({"FOX.WV7"});
    QVERIFY(setImmutable(catalogue, false));
    QCOMPARE(int(removal.result), int(CardStore::Result::CatalogueUnwritable));
    QCOMPARE(removal.kept, QStringList{"FOX.WV7"});
    QCOMPARE(audiotest::readFile(catalogue), before);
    QCOMPARE(audiotest::readFile(QDir(musicdat()).filePath("FOX.WV7")), QByteArray("audio of FOX.WV7"));
    QVERIFY(audio::CardFileAttributes::read(QDir(musicdat()).filePath("FOX.WV7")).readOnly);
    QVERIFY(!QFile::exists(trashed("FOX.WV7")));
}

void TestCardStore::fileThatCannotBeTrashedStaysListed()
{
    putFile("ANT.WV7");
    putFile("GNU.WV7");
    saveCatalogue({entry("ANT", "WV7"), entry("GNU", "WV7")});
    // A trash that cannot be made: its place is taken by a file.
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    QVERIFY(QDir().mkpath(home.filePath("broken")));
    audiotest::writeFile(home.filePath("broken/Trash"), "not a folder");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("broken")));
    CardStore store{QDir(musicdat())};
    const CardStore::Removal removal = store.remove({"ANT.WV7"});
    qputenv("XDG_DATA_HOME", dataHome);

    QVERIFY(removal.removed.isEmpty());
    QCOMPARE(removal.kept, QStringList{"ANT.WV7"});
    // The file, its protection and its place in the list are as they were.
    const QString ant = QDir(musicdat()).filePath("ANT.WV7");
    QCOMPARE(audiotest::readFile(ant), QByteArray("audio of ANT.WV7"));
    QVERIFY(audio::CardFileAttributes::read(ant).readOnly);
    CardStore after{QDir(musicdat())};
    QCOMPARE(after.load(), 0);
    QCOMPARE(after.entries().size(), 2);
    QCOMPARE(after.entries().at(0).fileName(), QStringLiteral("ANT.WV7"));
}

QTEST_GUILESS_MAIN(TestCardStore)
#include "tst_cardstore.moc"
