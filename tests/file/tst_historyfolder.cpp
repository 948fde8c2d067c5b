// The History folder: names made from keyboard names stay one safe file inside their category's
// folder and read back; the size bound removes the oldest kept files first and spares the newest.
#include "data/KeyboardInfo.h"
#include "data/ProfileDefaultInfo.h"
#include "data/RhythmDataCategory.h"
#include "data/SongDataCategory.h"
#include "file/FileResult.h"
#include "file/HistoryFolder.h"
#include "file/SampleDataFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;

class HistoryFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void keyboardNamesStayInTheFolder_data();
    void keyboardNamesStayInTheFolder();
    void newestFirstAndForeignFilesIgnored();
    void oldestGoFirst();
    void trimRemovesOnlyWhatWasKept();

private:
    QTemporaryDir home;
};

void HistoryFolderTest::initTestCase()
{
    QVERIFY(home.isValid());
    // Files removed by the bound go to this home's trash, not the user's.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral(".local/share")).toLocal8Bit());
    data::KeyboardInfo::setCurrentProfile(data::ProfileDefaultInfo::instance());
}

void HistoryFolderTest::keyboardNamesStayInTheFolder_data()
{
    QTest::addColumn<QString>("dataName");
    QTest::addColumn<QString>("shownName");  // what parsing the written name gives back
    QTest::newRow("plain") << "My Rhythm" << "My Rhythm";
    QTest::newRow("none") << "" << "";
    QTest::newRow("separators") << "../../etc/x" << ".._.._etc_x";
    QTest::newRow("control characters") << QStringLiteral("A\nB\x01") << "A_B_";
    QTest::newRow("above 8 bits cut") << QStringLiteral("Ab\u4e2dcd") << "Ab";
    QTest::newRow("only dots") << ".." << "..";
    QTest::newRow("very long") << QString(400, QLatin1Char('x')) << QString(64, QLatin1Char('x'));
}

void HistoryFolderTest::keyboardNamesStayInTheFolder()
{
    QFETCH(QString, dataName);
    QFETCH(QString, shownName);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const file::HistoryFolder history(root.path(), file::HistoryFolder::defaultLimitBytes);
    const data::DataCategory *rhythm = data::RhythmDataCategory::instance();
    const QDateTime when(QDate(2026, 12, 13), QTime(7, 5, 9));
    const file::HistoryFolder::Kept kept =
        history.keep(rhythm, 12, dataName, file::SampleDataFiles::areaPayload(rhythm, 1), when);
    QCOMPARE(kept.result, int(file::FileResult::Success));
    const QFileInfo info(kept.path);
    QCOMPARE(info.absolutePath(), QDir(history.categoryPath(rhythm)).absolutePath());
    QVERIFY(info.fileName().startsWith(QStringLiteral("2026-12-13 070509 12")));
    QVERIFY(info.fileName().endsWith(rhythm->fileExtension()));

    // The same area kept twice in one second: a second file, never over the first.
    const file::HistoryFolder::Kept again =
        history.keep(rhythm, 12, dataName, file::SampleDataFiles::areaPayload(rhythm, 2), when);
    QCOMPARE(again.result, int(file::FileResult::Success));
    QVERIFY(again.path != kept.path);

    const QList<file::HistoryFolder::Entry> entries = history.entries(rhythm);
    QCOMPARE(entries.size(), 2);
    for (const file::HistoryFolder::Entry &entry : entries) {
        QCOMPARE(entry.when, when);
        QCOMPARE(entry.areaNumber, 12);
        QCOMPARE(entry.dataName, shownName);
    }
}

void HistoryFolderTest::newestFirstAndForeignFilesIgnored()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const file::HistoryFolder history(root.path(), file::HistoryFolder::defaultLimitBytes);
    const data::DataCategory *rhythm = data::RhythmDataCategory::instance();
    const QByteArray payload = file::SampleDataFiles::areaPayload(rhythm, 1);
    const QDateTime t0(QDate(2026, 1, 2), QTime(3, 4, 5));
    for (int i : {2, 0, 1})
        QCOMPARE(history.keep(rhythm, i + 1, QStringLiteral("R"), payload, t0.addDays(i)).result,
                 int(file::FileResult::Success));
    // A song kept meanwhile and a file the user put there are not rhythms kept by this program.
    const data::DataCategory *song = data::SongDataCategory::instance();
    QCOMPARE(history.keep(song, 1, QStringLiteral("S"), file::SampleDataFiles::areaPayload(song, 1), t0).result,
             int(file::FileResult::Success));
    QFile foreign(QDir(history.categoryPath(rhythm)).filePath(QStringLiteral("mine") + rhythm->fileExtension()));
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    foreign.close();

    const QList<file::HistoryFolder::Entry> entries = history.entries(rhythm);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).areaNumber, 3);
    QCOMPARE(entries.at(1).areaNumber, 2);
    QCOMPARE(entries.at(2).areaNumber, 1);
}

void HistoryFolderTest::oldestGoFirst()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const data::DataCategory *rhythm = data::RhythmDataCategory::instance();
    const data::DataCategory *song = data::SongDataCategory::instance();
    const QByteArray payload = file::SampleDataFiles::areaPayload(rhythm, 1);
    const file::HistoryFolder unbounded(root.path(), file::HistoryFolder::defaultLimitBytes);
    const QDateTime t0(QDate(2026, 1, 2), QTime(3, 4, 5));
    // Four files, oldest first, across two categories.
    QStringList paths;
    paths << unbounded.keep(rhythm, 1, QStringLiteral("A"), payload, t0).path;
    paths << unbounded.keep(song, 1, QStringLiteral("B"), file::SampleDataFiles::areaPayload(song, 1), t0.addSecs(1)).path;
    paths << unbounded.keep(rhythm, 2, QStringLiteral("C"), payload, t0.addSecs(2)).path;
    paths << unbounded.keep(rhythm, 3, QStringLiteral("D"), payload, t0.addSecs(3)).path;
    QVERIFY(!paths.contains(QString()));
    const qint64 newestTwo = QFileInfo(paths.at(2)).size() + QFileInfo(paths.at(3)).size();

    // Room for the two newest: the two oldest go, whatever their category.
    const QStringList removed = file::HistoryFolder(root.path(), newestTwo).trim();
    QCOMPARE(removed, (QStringList{paths.at(0), paths.at(1)}));
    QVERIFY(!QFileInfo::exists(paths.at(0)) && !QFileInfo::exists(paths.at(1)));
    QVERIFY(QFileInfo::exists(paths.at(2)) && QFileInfo::exists(paths.at(3)));

    // A bound smaller than one file still keeps the file just written.
    const file::HistoryFolder tiny(root.path(), 1);
    const file::HistoryFolder::Kept kept = tiny.keep(rhythm, 4, QStringLiteral("E"), payload, t0.addSecs(4));
    QCOMPARE(kept.result, int(file::FileResult::Success));
    QVERIFY(QFileInfo::exists(kept.path));
    QCOMPARE(tiny.entries(rhythm).size(), 1);
}

void HistoryFolderTest::trimRemovesOnlyWhatWasKept()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const data::DataCategory *rhythm = data::RhythmDataCategory::instance();
    const file::HistoryFolder history(root.path(), 1);
    const QDateTime t0(QDate(2026, 1, 2), QTime(3, 4, 5));
    const QString old = history.keep(rhythm, 1, QStringLiteral("A"), file::SampleDataFiles::areaPayload(rhythm, 1), t0).path;
    QVERIFY(!old.isEmpty());
    // Files of the user under History, older than anything kept, in the kept files' name pattern.
    const QString stamped = QStringLiteral("2020-01-01 000000 1 x");
    const QDir rhythms(history.categoryPath(rhythm));
    const QStringList foreign{
        QDir(root.path()).filePath(stamped + rhythm->fileExtension()),                 // at the top
        QDir(root.path()).filePath(QStringLiteral("Mine/") + stamped + rhythm->fileExtension()),  // own folder
        rhythms.filePath(QStringLiteral("Mine/") + stamped + rhythm->fileExtension()),  // below a category
        rhythms.filePath(stamped + QStringLiteral(".txt")),                              // other extension
    };
    for (const QString &path : foreign) {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1000, 'u'));
    }
    // A newer keep trims the older kept file and nothing else.
    const QString newer = history.keep(rhythm, 2, QStringLiteral("B"), file::SampleDataFiles::areaPayload(rhythm, 1),
                                       t0.addSecs(1)).path;
    QVERIFY(QFileInfo::exists(newer));
    QVERIFY(!QFileInfo::exists(old));
    for (const QString &path : foreign)
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
}

QTEST_GUILESS_MAIN(HistoryFolderTest)
#include "tst_historyfolder.moc"
