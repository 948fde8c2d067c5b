// What a send (of a file or a package) replaces and a delete erases is received and kept in the History folder first, against
// the simulated keyboard: byte-identical, one bank file for a bank, nothing changed when the keep
// fails, and no extra message on the wire when keeping is off.
#include "bulk_helper.h"

#include "Keyboard.h"

#include "comm/AreaDeleteSeries.h"
#include "comm/PackageSender.h"
#include "comm/SendSeries.h"
#include "data/AreaRows.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/Profile01Info.h"
#include "data/Profile07Info.h"
#include "comm/CommunicationThread.h"
#include "data/RegistrationBankDataCategory.h"
#include "file/AbstractFile.h"
#include "file/HistoryFolder.h"
#include "file/MemberRecords.h"
#include "file/PackageFile.h"
#include "file/SampleDataFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;
using namespace qel::vkpr::comm::bulktest;

namespace {

// Scale handed to every SimSetup in these tests, as MatrixScale is in the fault matrix.
constexpr double Scale = 0.25;
// Category numbers as categoryForNumber, store and stored take them.
constexpr int RhythmCategory = 30;
constexpr int MusicPresetCategory = 39;
constexpr int RegistrationCategory = 45;

// Starts the series and waits at most 30 s for finished. The spy exists before start() so that a
// finished signal sent from inside start() is not lost; isFinished() covers that case, where
// wait() would look only for a later signal and time out. Returns false on a time-out.
bool runToEnd(SendSeries &series)
{
    QSignalSpy finished(&series, &SendSeries::finished);
    series.start();
    return series.isFinished() || finished.wait(30000);
}

// The payload of a kept file, as loading it gives it back.
QByteArray keptPayload(const data::DataCategory *category, const QString &path)
{
    // A fresh file of the category's own type loads the kept path; a missing file or a non-zero
    // load result gives a marker that no expected payload matches, so the QCOMPARE fails and shows
    // it.
    auto file = category->createFile();
    if (!file || file->load(path) != 0)
        return QByteArray("<unreadable>");
    return file->data;
}

// Counts lines that begin with the prefix, so "out:HBS" also counts a line marked with "!" for a
// fault met on that message.
int count(const QStringList &lines, const QString &what)
{
    int n = 0;
    for (const QString &line : lines)
        n += line.startsWith(what) ? 1 : 0;
    return n;
}

}

// Each test builds its own simulated keyboard and its own temporary History folder.
class KeepReplacedTest : public QObject
{
    Q_OBJECT

private slots:
    void sendKeepsWhatItReplaces_data();
    void sendKeepsWhatItReplaces();
    void bankIsKeptAsOneFile();
    void packageSendKeepsEachOccupiedArea_data();
    void packageSendKeepsEachOccupiedArea();
    void failedKeepInAPackageClosesTheSeries();
    void deleteKeepsWhatItErases_data();
    void deleteKeepsWhatItErases();
};

// kept means one History entry is expected, sent means area 4 ends with the new bytes, and
// keepError is the outcome's expected error code, NoError when the keep does not fail.
void KeepReplacedTest::sendKeepsWhatItReplaces_data()
{
    QTest::addColumn<bool>("keeping");
    QTest::addColumn<bool>("occupiedBefore");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("exi");  // a profile whose keyboards end each exchange with EXI
    QTest::addColumn<bool>("garbled");  // the area holds bytes that make no valid file
    QTest::addColumn<int>("keepError");
    const int ok = CommandErrorCode::NoError;
    QTest::newRow("occupied: kept, then replaced") << true << true << true << QString() << true << true << false
                                                   << false << ok;
    QTest::newRow("the same ending with EXI") << true << true << true << QString() << true << true << true << false
                                              << ok;
    QTest::newRow("empty: nothing to keep") << true << false << true << QString() << false << true << false << false
                                            << ok;
    QTest::newRow("declined: nothing kept or sent") << true << true << false << QString() << false << false << false
                                                    << false << ok;
    // The keep's receive is refused at its start: the area stays as it was.
    QTest::newRow("keep refused: nothing sent") << true << true << true << QStringLiteral("rjc:SBS:1") << false
                                                << false << false << false << int(CommandErrorCode::CommunicationError);
    // The keep does receive the garbled bytes (hence out:HBS is still expected) but cannot make a
    // file of them, so nothing is written to History and nothing is sent.
    QTest::newRow("kept bytes make no file: nothing sent") << true << true << true << QString() << false << false
                                                           << false << true << int(CommandErrorCode::FileFormatError);
    // No History folder is set, so no keep runs and exactly one SBS, the send's own, goes out.
    QTest::newRow("keeping off") << false << true << true << QString() << false << true << false << false << ok;
}

void KeepReplacedTest::sendKeepsWhatItReplaces()
{
    QFETCH(bool, keeping);
    QFETCH(bool, occupiedBefore);
    QFETCH(bool, answer);
    QFETCH(QString, fault);
    QFETCH(bool, kept);
    QFETCH(bool, sent);
    QFETCH(bool, exi);
    QFETCH(bool, garbled);
    QFETCH(int, keepError);
    SimSetup s(QStringLiteral("Ferro-A1"), Scale);
    QVERIFY(s.connected());
    // The current profile is global; it is saved here and put back at the end so later tests see
    // the identified one.
    data::KeyboardInfo *identified = data::KeyboardInfo::currentProfile();
    if (exi)
        data::KeyboardInfo::setCurrentProfile(data::Profile07Info::instance());
    // Confirms the switch: with exi false this relies on the identified profile not ending with
    // EXI.
    QCOMPARE(data::KeyboardInfo::currentProfile()->endsBulkWithExi(), exi);
    QTemporaryDir history;
    QVERIFY(history.isValid());
    // Without setHistory no keep is made, whatever is in the area.
    if (keeping)
        s.comm().setHistory(file::HistoryFolder(history.path(), file::HistoryFolder::defaultLimitBytes));
    const data::DataCategory *rhythm = data::DataCategory::categoryForNumber(RhythmCategory);
    // pattern(300, 7) stands for bytes that make no valid file.
    const QByteArray before = garbled ? pattern(300, 7) : file::SampleDataFiles::areaPayload(rhythm, 1);
    const QByteArray after = file::SampleDataFiles::areaPayload(rhythm, 2);
    // before and after must differ, or the stored check could not tell a replaced area from an
    // untouched one.
    QVERIFY(!before.isEmpty() && before != after);
    if (occupiedBefore)
        store(s.kb(), RhythmCategory, 4, before);
    if (!fault.isEmpty())
        QVERIFY(s.kb().addFaults(fault));
    s.kb().clearTranscript();

    file::SendPlan::FileSend send;
    send.fileName = QStringLiteral("R.AC7");
    send.parts << file::SendPlan::Part{4, after};
    // TestChecker gives the same answer to each question and counts how often it was asked.
    TestChecker checker(answer);
    SendSeries series(s.comm(), RhythmCategory, send, &checker);
    QVERIFY(runToEnd(series));
    const SendSeries::Outcome &outcome = series.outcome();
    // The closing command reports nothing; it has gone out once the queue is empty.
    QTRY_VERIFY(s.comm().communicationThread()->isIdle());

    // The question is asked only when the area holds data: the empty row expects 0, every other
    // row 1.
    QCOMPARE(checker.asked.load(), occupiedBefore ? 1 : 0);
    QCOMPARE(outcome.keepFailed, keepError != CommandErrorCode::NoError);
    QCOMPARE(int(outcome.error), keepError);
    // Sent gives the new bytes; not sent leaves the old ones, or an empty area when it was empty
    // before.
    QCOMPARE(stored(s.kb(), RhythmCategory, 4), sent ? after : (occupiedBefore ? before : QByteArray()));
    // A new HistoryFolder on the same path reads what was really written to disk.
    const QList<file::HistoryFolder::Entry> entries =
        file::HistoryFolder(history.path(), file::HistoryFolder::defaultLimitBytes).entries(rhythm);
    QCOMPARE(entries.size(), kept ? 1 : 0);
    QCOMPARE(outcome.historyPath, kept ? entries.first().path : QString());
    if (kept) {
        QCOMPARE(keptPayload(rhythm, outcome.historyPath), before);
        // The entry records the profile's area number for index 4, not the index itself.
        QCOMPARE(entries.first().areaNumber, data::KeyboardInfo::currentProfile()->areaNumber(rhythm, 4));
        QCOMPARE(entries.first().dataName, QStringLiteral("STORED"));
    }
    const QStringList wire = bulkSummary(s.kb());
    // Data leaves the keyboard only for a keep, and the computer's data only for the send.
    QCOMPARE(count(wire, QStringLiteral("out:HBS")) > 0, kept || garbled);
    QCOMPARE(count(wire, QStringLiteral("in:HBS")) > 0, sent);
    // Keeping off must add no exchange: the send's SBS is the only one.
    if (!keeping)
        QCOMPARE(count(wire, QStringLiteral("in:SBS")), 1);
    // The simulated keyboard's list of violations must stay empty; its lines form the failure
    // message.
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
    data::KeyboardInfo::setCurrentProfile(identified);
}

// A group send over a whole bank asks once and keeps the bank it replaces as one file of the bank
// category, with a member for every area, empty ones included.
void KeepReplacedTest::bankIsKeptAsOneFile()
{
    SimSetup s(QStringLiteral("Ferro-A1"), Scale);
    QVERIFY(s.connected());
    QTemporaryDir history;
    QVERIFY(history.isValid());
    s.comm().setHistory(file::HistoryFolder(history.path(), file::HistoryFolder::defaultLimitBytes));
    // At least two members, so the first and last stored members are different areas.
    const int n = data::KeyboardInfo::currentProfile()->registrationsPerBank();
    QVERIFY(n >= 2);
    // Bank 2: its first and last members hold data, the others are empty.
    const int first = n;
    store(s.kb(), RegistrationCategory, first, pattern(70, 1));
    store(s.kb(), RegistrationCategory, first + n - 1, pattern(90, 2));
    file::SendPlan::FileSend bank;
    bank.fileName = QStringLiteral("B.RBK");
    bank.group = true;
    for (int i = 0; i < n; ++i)
        bank.parts << file::SendPlan::Part{first + i, pattern(40 + i, 10 + i)};
    TestChecker checker(true);
    SendSeries series(s.comm(), RegistrationCategory, bank, &checker);
    QVERIFY(runToEnd(series));
    QCOMPARE(series.outcome().error, CommandErrorCode::NoError);
    // One question for the whole bank, not one per member.
    QCOMPARE(checker.asked.load(), 1);

    const data::DataCategory *group = data::RegistrationBankDataCategory::instance();
    const auto entries = file::HistoryFolder(history.path(), file::HistoryFolder::defaultLimitBytes).entries(group);
    QCOMPARE(entries.size(), 1);
    // Row 1 of the bank category is bank 2, the bank that starts at index n.
    QCOMPARE(entries.first().areaNumber, data::AreaRows(data::KeyboardInfo::currentProfile(), group).areaNumber(1));
    auto keptFile = group->createFile();
    QCOMPARE(keptFile->load(entries.first().path), 0);
    const QList<file::MemberRecords::Member> members = file::MemberRecords::membersOf(keptFile.data());
    QCOMPARE(members.size(), n);
    for (int i = 0; i < n; ++i) {
        // Expected kept member: the two stored patterns at the ends, empty bytes between them.
        const QByteArray was = i == 0 ? pattern(70, 1) : (i == n - 1 ? pattern(90, 2) : QByteArray());
        QCOMPARE(members.at(i).data, was);
        QCOMPARE(stored(s.kb(), RegistrationCategory, first + i), bank.parts.at(i).bytes);
    }
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
}

void KeepReplacedTest::packageSendKeepsEachOccupiedArea_data()
{
    QTest::addColumn<bool>("exi");
    QTest::newRow("ends with EBS") << false;
    QTest::newRow("ends each send with EXI") << true;
}

// Four package elements, three over occupied areas: three keeps, four sends, each kept file
// matching its own area.
void KeepReplacedTest::packageSendKeepsEachOccupiedArea()
{
    QFETCH(bool, exi);
    SimSetup s(QStringLiteral("Ferro-A1"), Scale);
    QVERIFY(s.connected());
    data::KeyboardInfo *identified = data::KeyboardInfo::currentProfile();
    if (exi)
        data::KeyboardInfo::setCurrentProfile(data::Profile07Info::instance());
    QTemporaryDir history;
    QVERIFY(history.isValid());
    s.comm().setHistory(file::HistoryFolder(history.path(), file::HistoryFolder::defaultLimitBytes));
    const data::DataCategory *rhythm = data::DataCategory::categoryForNumber(RhythmCategory);
    // Areas 0 to 2 hold data, area 3 is empty; the package fills all four.
    QTemporaryDir files;
    QVERIFY(files.isValid());
    file::PackageFile package;
    package.modelName = data::KeyboardInfo::currentModelName();
    QList<QByteArray> before;
    for (int i = 0; i < 4; ++i) {
        if (i < 3) {
            // Old payloads use samples 5 to 7 and the package samples 1 to 4, so kept and new
            // bytes never match by chance.
            before << file::SampleDataFiles::areaPayload(rhythm, 5 + i);
            store(s.kb(), RhythmCategory, i, before.last());
        }
        package.setElement(rhythm->upperName(), i,
                           file::SampleDataFiles::write(rhythm, i + 1, QDir(files.path())));
    }
    comm::PackageSender sender(&s.comm());
    sender.packageApproved = true;
    QSignalSpy finished(&sender, &comm::PackageSender::finished);
    // send() reports at once whether the package can go; the wait is skipped if it has already
    // finished.
    QCOMPARE(sender.send(package), int(comm::PackageSender::Sendable));
    QVERIFY(!sender.isRunning() || finished.wait(30000));
    QTRY_VERIFY(s.comm().communicationThread()->isIdle());
    QCOMPARE(sender.outcome().error, CommandErrorCode::NoError);
    QCOMPARE(sender.sentNames.size(), 4);

    const auto entries = file::HistoryFolder(history.path(), file::HistoryFolder::defaultLimitBytes).entries(rhythm);
    QCOMPARE(entries.size(), 3);
    // entry.areaNumber minus the number of index 0 gives the area index; an entry for index 2 is
    // checked against before.at(2).
    const int firstNumber = data::KeyboardInfo::currentProfile()->areaNumber(rhythm, 0);
    for (const file::HistoryFolder::Entry &entry : entries)
        QCOMPARE(keptPayload(rhythm, entry.path), before.at(entry.areaNumber - firstNumber));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(stored(s.kb(), RhythmCategory, i), file::SampleDataFiles::areaPayload(rhythm, i + 1));
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
    data::KeyboardInfo::setCurrentProfile(identified);
}

// On a keyboard that ends each send with EXI, the package's first file leaves the series open for
// the next; when the keep before the second file fails, the series must still be closed.
void KeepReplacedTest::failedKeepInAPackageClosesTheSeries()
{
    SimSetup s(QStringLiteral("Ferro-A1"), Scale);
    QVERIFY(s.connected());
    data::KeyboardInfo *identified = data::KeyboardInfo::currentProfile();
    data::KeyboardInfo::setCurrentProfile(data::Profile07Info::instance());
    // A History folder that cannot be made: the keep receives the area, then cannot write it.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A plain file, not a folder.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // History lies below the plain file, so the folder cannot be created and writing the keep
    // fails.
    s.comm().setHistory(file::HistoryFolder(plain.fileName() + QStringLiteral("/History"),
                                            file::HistoryFolder::defaultLimitBytes));
    const data::DataCategory *rhythm = data::DataCategory::categoryForNumber(RhythmCategory);
    const QByteArray before = file::SampleDataFiles::areaPayload(rhythm, 7);
    // Only index 1 holds data: the first file goes out with nothing to keep, the second needs a
    // keep, which fails.
    store(s.kb(), RhythmCategory, 1, before);
    file::PackageFile package;
    package.modelName = data::KeyboardInfo::currentModelName();
    for (int i = 0; i < 2; ++i)
        package.setElement(rhythm->upperName(), i, file::SampleDataFiles::write(rhythm, i + 1, QDir(dir.path())));

    comm::PackageSender sender(&s.comm());
    sender.packageApproved = true;
    QSignalSpy finished(&sender, &comm::PackageSender::finished);
    QCOMPARE(sender.send(package), int(comm::PackageSender::Sendable));
    QVERIFY(!sender.isRunning() || finished.wait(30000));
    QTRY_VERIFY(s.comm().communicationThread()->isIdle());
    // The write failure is the outcome; index 0 already holds the first file and index 1 keeps its
    // old bytes.
    QCOMPARE(sender.outcome().error, CommandErrorCode::FileWriteError);
    QCOMPARE(stored(s.kb(), RhythmCategory, 0), file::SampleDataFiles::areaPayload(rhythm, 1));
    QCOMPARE(stored(s.kb(), RhythmCategory, 1), before);
    // The computer's last word closes the series.
    QStringList fromComputer;
    for (const QString &line : s.kb().summary())
        if (line.startsWith(QStringLiteral("in:")))
            fromComputer << line;
    // Lines from the computer only; the last must be a rejection or an EBS, so the series is not
    // left open.
    QVERIFY2(fromComputer.last() == QStringLiteral("in:RJC") || fromComputer.last() == QStringLiteral("in:EBS"),
             qPrintable(fromComputer.join(' ')));
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
    data::KeyboardInfo::setCurrentProfile(identified);
}

void KeepReplacedTest::deleteKeepsWhatItErases_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("exi");
    QTest::addColumn<bool>("historyWritable");
    QTest::newRow("kept, then deleted") << QString() << false << true;
    // The keep's SBS is rejected, so the delete never runs and the area stays occupied.
    QTest::newRow("keep refused: not deleted") << QStringLiteral("rjc:SBS:1") << false << true;
    // A keyboard that ends each send with EXI: the keep's receive leaves the series open, so a keep
    // that fails must still close it.
    QTest::newRow("EXI keyboard: kept, then deleted") << QString() << true << true;
    // The area is received but cannot be written to History, and the delete must not run.
    QTest::newRow("EXI keyboard: keep not written, series closed") << QString() << true << false;
}

void KeepReplacedTest::deleteKeepsWhatItErases()
{
    QFETCH(QString, fault);
    QFETCH(bool, exi);
    QFETCH(bool, historyWritable);
    // presetModel() gives a model whose simulation has music preset areas.
    SimSetup s(presetModel(), Scale);
    QVERIFY(s.connected());
    // Profiles with music preset areas, which the simulated model is given above.
    data::KeyboardInfo *identified = data::KeyboardInfo::currentProfile();
    // The static_cast gives both branches of ?: one pointer type.
    data::KeyboardInfo::setCurrentProfile(exi ? static_cast<data::KeyboardInfo *>(data::Profile07Info::instance())
                                              : data::Profile01Info::instance());
    QVERIFY(data::KeyboardInfo::currentProfile()->endsBulkWithExi() == exi);
    QTemporaryDir history;
    QVERIFY(history.isValid());
    // A History folder that cannot be made: the keep receives the area, then cannot write it.
    QFile plain(history.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    // Only the unwritable row uses the path below the plain file; the other rows write into the
    // temporary folder.
    const QString historyPath = historyWritable ? history.path() : plain.fileName() + QStringLiteral("/History");
    s.comm().setHistory(file::HistoryFolder(historyPath, file::HistoryFolder::defaultLimitBytes));
    // Area 7 must be occupied, or there would be nothing to keep.
    const QByteArray before = pattern(500, 3);
    store(s.kb(), MusicPresetCategory, 7, before);
    if (!fault.isEmpty())
        QVERIFY(s.kb().addFaults(fault));

    // The last argument is the text shown for the operation; start() returns false when the series
    // cannot begin.
    AreaDeleteSeries series(s.comm(), MusicPresetCategory, 7, QStringLiteral("Deleting"));
    QSignalSpy finished(&series, &AreaDeleteSeries::finished);
    QVERIFY(series.start());
    QVERIFY(series.isFinished() || finished.wait(30000));
    QTRY_VERIFY(s.comm().communicationThread()->isIdle());
    // Either a rejected keep or an unwritable folder counts as a failed keep and must stop the
    // delete.
    const bool failing = !fault.isEmpty() || !historyWritable;
    QCOMPARE(series.outcome().keepFailed, failing);
    QCOMPARE(series.outcome().error == CommandErrorCode::NoError, !failing);
    // A failed keep leaves the area occupied; a good one erases it.
    QCOMPARE(occupied(s.kb(), MusicPresetCategory, 7), failing);
    const data::DataCategory *presets = data::DataCategory::categoryForNumber(MusicPresetCategory);
    const auto entries = file::HistoryFolder(historyPath, file::HistoryFolder::defaultLimitBytes).entries(presets);
    QCOMPARE(entries.size(), failing ? 0 : 1);
    if (!failing)
        QCOMPARE(keptPayload(presets, entries.first().path), before);
    if (exi) {
        // The computer's last word in the exchange closes the series.
        QStringList fromComputer;
        for (const QString &line : bulkSummary(s.kb()))
            if (line.startsWith(QStringLiteral("in:")))
                fromComputer << line;
        // Checked only for a failing keep: the series must then end with the computer's rejection.
        QVERIFY2(!failing || fromComputer.last() == QStringLiteral("in:RJC"), qPrintable(fromComputer.join(' ')));
    }
    QVERIFY2(s.kb().violations().isEmpty(), qPrintable(s.kb().violations().join('\n')));
    // Puts back the profile found at identification for the tests that follow.
    data::KeyboardInfo::setCurrentProfile(identified);
}

QTEST_GUILESS_MAIN(KeepReplacedTest)
#include "tst_keepreplaced.moc"
