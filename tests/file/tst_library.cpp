// The library index: what a scan finds in plain files, History copies and packages, by content;
// search and duplicates; scans that read only what changed; damaged files and a damaged index.
#include "data/KeyboardInfo.h"
#include "data/Profile14Info.h"
#include "data/Profile16Info.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/SongDataCategory.h"
#include "data/ToneDataCategory.h"
#include "file/HistoryFolder.h"
#include "file/LibraryIndex.h"
#include "file/LibraryScanner.h"
#include "file/PackageFile.h"
#include "file/SampleDataFiles.h"
#include "file/Vault.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using file::LibraryIndex;
using file::LibraryScanner;

namespace {

// The categories most scans cover; filesOfAnotherModelAreRead adds registration banks to these.
QList<data::DataCategory *> categories()
{
    return {data::RhythmDataCategory::instance(), data::SongDataCategory::instance(), data::ToneDataCategory::instance()};
}

// Creates the parent folders first. If mkpath fails, open fails too, so the ignored result still
// surfaces as false.
bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Strips the root and sorts, so the expected lists depend on neither the temporary path nor the
// order the index returns.
QStringList places(const QList<LibraryIndex::Entry> &entries, const QString &root)
{
    QStringList found;
    for (const LibraryIndex::Entry &entry : entries)
        found << QString(entry.place).remove(root + QLatin1Char('/'));
    found.sort();
    return found;
}

}

class LibraryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void findsEveryPlaceByContent();
    void searchFilters_data();
    void searchFilters();
    void rescanReadsOnlyWhatChanged();
    void damagedIndexIsRebuilt();
    void openWhileAnotherScansKeepsTheIndex();
    void unfinishedScanChangesNothing();
    void oneScannerAtATime();
    void snapshotsAreIndexedByContent();
    void filesOfAnotherModelAreRead();

private:
    QTemporaryDir home;
    QString root;       // the data folder of one test
    QString indexPath;
    QByteArray rhythmA, rhythmB;
};

// Every duplicate count below relies on rhythmA and rhythmB having different content.
void LibraryTest::initTestCase()
{
    QVERIFY(home.isValid());
    data::KeyboardInfo::setCurrentProfile(data::Profile14Info::instance());
    rhythmA = file::SampleDataFiles::fileBytes(data::RhythmDataCategory::instance(), 0);
    rhythmB = file::SampleDataFiles::fileBytes(data::RhythmDataCategory::instance(), 1);
    QVERIFY(!rhythmA.isEmpty() && rhythmA != rhythmB);
}

// A data folder: one rhythm in two places and once in a package, a second rhythm under the same
// name elsewhere, a History copy, a song, and damaged files beside them.
void LibraryTest::init()
{
    // Each call builds a fresh folder (data1, data2, ...), so no test sees files or an index from
    // an earlier one.
    static int n = 0;
    root = home.filePath(QStringLiteral("data%1").arg(++n));
    // The index sits inside the scanned root, under Vault, so scans pass over it.
    indexPath = QDir(root).filePath(QStringLiteral("Vault/library.sqlite"));
    QVERIFY(writeBytes(root + QStringLiteral("/Rhythm/Groove.AC7"), rhythmA));
    QVERIFY(writeBytes(root + QStringLiteral("/gigs/2025/Groove copy.AC7"), rhythmA));
    QVERIFY(writeBytes(root + QStringLiteral("/gigs/Bossa.AC7"), rhythmB));
    QVERIFY(writeBytes(root + QStringLiteral("/old/Groove.AC7"), rhythmB));
    QVERIFY(writeBytes(root + QStringLiteral("/Song/Tune.CMF"),
                       file::SampleDataFiles::fileBytes(data::SongDataCategory::instance(), 0)));
    // With these arguments the name comes out as "2026-05-01 100000 7 Samba Night.AC7", which the
    // duplicate groups below expect.
    const QString kept = root + QStringLiteral("/History/Rhythm/")
                         + file::HistoryFolder::fileName(data::RhythmDataCategory::instance(),
                                                         QDateTime(QDate(2026, 5, 1), QTime(10, 0)), 7, QStringLiteral("Samba Night"));
    QVERIFY(writeBytes(kept, rhythmB));
    // Two damaged files (a rhythm that doesn't parse and 300 bytes posing as a package) and one
    // file of an extension no category scans.
    QVERIFY(writeBytes(root + QStringLiteral("/Rhythm/broken.AC7"), QByteArray("not a rhythm at all")));
    QVERIFY(writeBytes(root + QStringLiteral("/broken.PK7"), QByteArray(300, 'z')));
    QVERIFY(writeBytes(root + QStringLiteral("/notes.txt"), QByteArray("ignored")));
    // Loose pieces of the Vault are not user files.
    QVERIFY(writeBytes(root + QStringLiteral("/Vault/objects/ab/abcdef"), rhythmA));

    // The package holds rhythmA as element 2 of RHYTHM and a tone as element 0 of TONE; the index
    // lists them as "gig.PK7#2.AC7" and so on.
    file::PackageFile package;
    package.modelName = QStringLiteral("Ferro-B1");
    package.setElement(QStringLiteral("RHYTHM"), 2, root + QStringLiteral("/Rhythm/Groove.AC7"));
    // The tone source file is written to home, outside root, so only its copy inside the package
    // is found.
    QVERIFY(writeBytes(home.filePath(QStringLiteral("tone.TON")),
                       file::SampleDataFiles::fileBytes(data::ToneDataCategory::instance(), 0)));
    package.setElement(QStringLiteral("TONE"), 0, home.filePath(QStringLiteral("tone.TON")));
    QVERIFY2(package.save(root + QStringLiteral("/gig.PK7")), qPrintable(package.errorString()));
}

// Nine files are seen: four rhythm files, the song, the History copy, the two damaged files and
// gig.PK7. notes.txt and the Vault object aren't counted. Eight entries result: 4 + 1 + 1 plus two
// package elements.
void LibraryTest::findsEveryPlaceByContent()
{
    LibraryIndex index;
    QVERIFY2(index.open(indexPath), qPrintable(index.errorString()));
    // With the History folder given, the copy there is indexed as kind "history" under the name
    // its file name carries.
    LibraryScanner scanner(index, categories(), root + QStringLiteral("/History"));
    LibraryScanner::Report report;
    QVERIFY2(scanner.scan({root}, &report), qPrintable(scanner.errorString()));
    QCOMPARE(report.filesSeen, 9);
    QCOMPARE(report.filesRead, 9);
    QCOMPARE(report.skipped.size(), 2);
    QVERIFY(report.skipped.filter(QStringLiteral("broken.AC7")).size() == 1);
    QVERIFY(report.skipped.filter(QStringLiteral("broken.PK7")).size() == 1);
    QCOMPARE(index.entryCount(), 8);

    const LibraryIndex::Duplicates dupes = index.duplicates();
    // Two content groups: rhythmB in Bossa, old/Groove and the History copy, and rhythmA in
    // Rhythm/Groove, the package element and the 2025 copy.
    QCOMPARE(dupes.sameContent.size(), 2);
    QStringList groups;
    for (const auto &group : dupes.sameContent)
        groups << places(group, root).join(QLatin1Char('|'));
    groups.sort();
    QCOMPARE(groups.at(0), QStringLiteral("History/Rhythm/2026-05-01 100000 7 Samba Night.AC7|gigs/Bossa.AC7|old/Groove.AC7"));
    QCOMPARE(groups.at(1), QStringLiteral("Rhythm/Groove.AC7|gig.PK7#2.AC7|gigs/2025/Groove copy.AC7"));
    // "Groove" names two contents (the package shows its element by the file's name); the History
    // copy is named as the keyboard named it.
    QCOMPARE(dupes.sameName.size(), 1);
    QCOMPARE(places(dupes.sameName.first(), root),
             (QStringList{QStringLiteral("Rhythm/Groove.AC7"), QStringLiteral("gig.PK7#2.AC7"), QStringLiteral("old/Groove.AC7")}));
    const QList<LibraryIndex::Entry> samba = index.search(QStringLiteral("samba night"));
    QCOMPARE(samba.size(), 1);
    QCOMPARE(samba.first().kind, QStringLiteral("history"));
    // Search matches the place as well, without regard to case; only the two package elements have
    // "gig.pk7#" in theirs.
    const QList<LibraryIndex::Entry> inPackage = index.search(QStringLiteral("gig.pk7#"));
    QCOMPARE(inPackage.size(), 2);
    for (const LibraryIndex::Entry &entry : inPackage) {
        QCOMPARE(entry.kind, QStringLiteral("package"));
        QCOMPARE(entry.model, QStringLiteral("Ferro-B1"));
    }
}

void LibraryTest::searchFilters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("category");
    QTest::addColumn<int>("count");
    // Four entries are named Groove: Rhythm/Groove, the 2025 copy, old/Groove and the package
    // element. The SQL row shows the text is matched as written.
    QTest::newRow("name, any case") << "GROOVE" << "" << 4;
    QTest::newRow("category word") << "tone" << "" << 1;
    QTest::newRow("one category only") << "" << "SONG" << 1;
    QTest::newRow("place") << "gigs/2025" << "" << 1;
    QTest::newRow("SQL is text") << "%' OR 1=1 --" << "" << 0;
    QTest::newRow("nothing") << "zzz" << "" << 0;
}

void LibraryTest::searchFilters()
{
    QFETCH(QString, text);
    QFETCH(QString, category);
    QFETCH(int, count);
    LibraryIndex index;
    QVERIFY(index.open(indexPath));
    LibraryScanner scanner(index, categories());
    QVERIFY(scanner.scan({root}));
    QCOMPARE(index.search(text, category).size(), count);
}

// The first scan reads everything. The second sees the same 9 files, reads none, and doesn't list
// the damaged files again.
void LibraryTest::rescanReadsOnlyWhatChanged()
{
    LibraryIndex index;
    QVERIFY(index.open(indexPath));
    LibraryScanner scanner(index, categories());
    QVERIFY(scanner.scan({root}));

    LibraryScanner::Report warm;
    QVERIFY(scanner.scan({root}, &warm));
    QCOMPARE(warm.filesSeen, 9);
    QCOMPARE(warm.filesRead, 0);
    QVERIFY2(warm.skipped.isEmpty(), "a damaged file is named once, not at every scan");

    QVERIFY(QFile::remove(root + QStringLiteral("/gigs/2025/Groove copy.AC7")));
    // old/Groove now holds rhythmA, so its content changes while its name and place stay the same.
    QVERIFY(writeBytes(root + QStringLiteral("/old/Groove.AC7"), rhythmA + QByteArray()));  // now the same as the others
    QFile touched(root + QStringLiteral("/old/Groove.AC7"));
    QVERIFY(touched.open(QIODevice::ReadWrite));
    // The modification time is moved 5 s ahead so the rewrite counts as a change even if it lands
    // in the same second as the first write.
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    touched.close();
    LibraryScanner::Report changed;
    QVERIFY(scanner.scan({root}, &changed));
    // One file was read again (old/Groove) and one dropped (the deleted copy). After that, every
    // "Groove" holds rhythmA, so no name has two contents.
    QCOMPARE(changed.filesRead, 1);
    QCOMPARE(changed.filesRemoved, 1);
    QCOMPARE(index.search(QStringLiteral("groove copy")).size(), 0);
    QCOMPARE(index.duplicates().sameName.size(), 0);
    // A scan of one subfolder leaves the rest of the index alone.
    QVERIFY(scanner.scan({root + QStringLiteral("/gigs")}));
    // Eight entries minus the one removed; a scan limited to gigs drops nothing outside that
    // folder.
    QCOMPARE(index.entryCount(), 7);
}

void LibraryTest::damagedIndexIsRebuilt()
{
    // 4096 bytes of one repeated value are no valid index, so open must rebuild it and say so in
    // the note instead of failing.
    QVERIFY(writeBytes(indexPath, QByteArray(4096, '\x5a')));
    LibraryIndex index;
    QString note;
    QVERIFY2(index.open(indexPath, &note), qPrintable(index.errorString()));
    QVERIFY2(note.contains(QStringLiteral("rebuilt")), qPrintable(note));
    LibraryScanner scanner(index, categories());
    QVERIFY(scanner.scan({root}));
    QCOMPARE(index.entryCount(), 8);
}

// One connection removes an entry inside an open transaction. A second connection still opens the
// index without a rebuild note and counts all 8; after the rollback the first counts 8 too.
void LibraryTest::openWhileAnotherScansKeepsTheIndex()
{
    LibraryIndex scanning;
    QVERIFY(scanning.open(indexPath));
    QVERIFY(LibraryScanner(scanning, categories()).scan({root}));
    QVERIFY(scanning.begin());
    QVERIFY(scanning.removeFile(root + QStringLiteral("/Rhythm/Groove.AC7")));
    // A second program opens the index in the middle of that scan: busy is not damage.
    LibraryIndex reading;
    QString note;
    QVERIFY2(reading.open(indexPath, &note), qPrintable(reading.errorString()));
    QVERIFY2(note.isEmpty(), qPrintable(note));
    QCOMPARE(reading.entryCount(), 8);
    scanning.rollback();
    QCOMPARE(scanning.entryCount(), 8);
}

// The index is destroyed with its transaction still open, so the removal never reaches the file
// and a later open counts 8.
void LibraryTest::unfinishedScanChangesNothing()
{
    {
        LibraryIndex index;
        QVERIFY(index.open(indexPath));
        QVERIFY(LibraryScanner(index, categories()).scan({root}));
    }
    {
        LibraryIndex index;
        QVERIFY(index.open(indexPath));
        QVERIFY(index.begin());
        QVERIFY(index.removeFile(root + QStringLiteral("/Rhythm/Groove.AC7")));
        // Gone without commit, as a killed scan would be.
    }
    LibraryIndex index;
    QVERIFY(index.open(indexPath));
    QCOMPARE(index.entryCount(), 8);
}

void LibraryTest::oneScannerAtATime()
{
    LibraryIndex index;
    QVERIFY(index.open(indexPath));
    // Holds the lock a scan takes, at the index path plus ".lock", to stand in for another
    // program.
    QLockFile other(indexPath + QStringLiteral(".lock"));
    QVERIFY(other.tryLock());
    LibraryScanner scanner(index, categories());
    QVERIFY(!scanner.scan({root}));
    QVERIFY(scanner.errorString().contains(QStringLiteral("another program")));
    // The refused scan wrote nothing, so the fresh index stays empty; the scan succeeds once the
    // lock is released.
    QCOMPARE(index.entryCount(), 0);
    other.unlock();
    QVERIFY(scanner.scan({root}));
}

// A snapshot in the Vault is indexed as an entry of its own, found by name and linked to files by
// content.
void LibraryTest::snapshotsAreIndexedByContent()
{
    const QString vaultRoot = root + QStringLiteral("/Vault");
    file::Vault vault(vaultRoot);
    file::SnapshotRecord record;
    record.model = QStringLiteral("Ferro-B1");
    record.identifier = QStringLiteral("VK7-2-1");
    record.time = QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC);
    file::SnapshotRecord::Area area;
    area.category = data::RhythmDataCategory::instance();
    area.areaIndex = 4;
    area.areaNumber = 5;
    area.name = QStringLiteral("Stage Groove");
    area.hash = vault.store().put(rhythmA);
    area.size = rhythmA.size();
    QVERIFY(!area.hash.isEmpty());
    record.areas << area;
    QString error;
    QVERIFY2(vault.write(record, &error), qPrintable(error));

    LibraryIndex index;
    QVERIFY(index.open(indexPath));
    LibraryScanner scanner(index, categories());
    scanner.setVault(vaultRoot);
    LibraryScanner::Report report;
    QVERIFY(scanner.scan({root}, &report));
    const QList<LibraryIndex::Entry> found = index.search(QStringLiteral("stage groove"));
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().kind, QStringLiteral("snapshot"));
    // The place uses the area number 5, not the index 4.
    QCOMPARE(found.first().place, QStringLiteral("snapshot:%1/RHYTHM/5").arg(record.id));
    // The same data as the rhythm files on the computer.
    QCOMPARE(index.placesOf(found.first().hash).size(), 4);

    LibraryScanner::Report warm;
    QVERIFY(scanner.scan({root}, &warm));
    QCOMPARE(warm.filesRead, 0);
    QCOMPARE(warm.filesRemoved, 0);
    QVERIFY(vault.remove(record.id, &error));
    LibraryScanner::Report gone;
    QVERIFY(scanner.scan({root}, &gone));
    // Removing the snapshot from the Vault counts as one removal at the next scan, and its entry
    // is gone.
    QCOMPARE(gone.filesRemoved, 1);
    QCOMPARE(index.search(QStringLiteral("stage groove")).size(), 0);
}

// The library holds every model's files, not only those the current keyboard takes: a bank of a
// keyboard of another platform is read as that keyboard reads it.
void LibraryTest::filesOfAnotherModelAreRead()
{
    data::KeyboardInfo *current = data::KeyboardInfo::currentProfile();
    const QString currentModel = data::KeyboardInfo::currentModelName();
    data::DataCategory *banks = data::RegistrationBankDataCategory::instance();
    // The bank bytes are made under Profile16 as a Ferro-B2; the start profile chosen next is the
    // one the scan runs under.
    data::KeyboardInfo::setCurrentProfile(data::Profile16Info::instance());
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-B2"));
    const QByteArray bank = file::SampleDataFiles::fileBytes(banks, 0);
    // No keyboard known yet (a first start, the command line): the fallback profile.
    data::KeyboardInfo::selectStartProfile(QString(), QString());
    QVERIFY(!bank.isEmpty());
    QVERIFY(writeBytes(root + QStringLiteral("/other/Stage.RBK"), bank));
    QVERIFY(banks->createFile()->parse(bank) != 0);  // not one the current keyboard takes

    LibraryIndex index;
    QVERIFY(index.open(indexPath));
    LibraryScanner scanner(index, categories() + QList<data::DataCategory *>{banks});
    LibraryScanner::Report report;
    QVERIFY(scanner.scan({root}, &report));
    const QList<LibraryIndex::Entry> found = index.search(QStringLiteral("Stage"), banks->upperName());
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first().model, QStringLiteral("Ferro-B2"));
    // After selectStartProfile with no model, the current model name is "Ferro", which shows the
    // bank's model came from the file itself.
    QCOMPARE(data::KeyboardInfo::currentModelName(), QStringLiteral("Ferro"));
    // Puts back the profile and model set in initTestCase for the tests that run after this one.
    data::KeyboardInfo::setCurrentProfile(current);
    data::KeyboardInfo::setCurrentModelName(currentModel);
}

QTEST_GUILESS_MAIN(LibraryTest)
#include "tst_library.moc"
