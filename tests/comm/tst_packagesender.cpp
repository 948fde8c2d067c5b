// The package sender against the simulated keyboard: what check() answers, the order, labels and
// skipped files of a send, and that an approved package is sent without the size reads.
#include "bulk_helper.h"

#include "Keyboard.h"
#include "Model.h"
#include "app/Timing.h"
#include "comm/BulkSendCommandInfo.h"
#include "comm/CommunicationThread.h"
#include "comm/PackageSender.h"
#include "data/KeyboardInfo.h"
#include "data/ProfileValues.h"
#include "data/RegistrationBankDataCategory.h"
#include "data/RhythmDataCategory.h"
#include "data/ToneDataCategory.h"
#include "file/MemberRecords.h"
#include "file/PackageFile.h"
#include "file/SampleDataFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace qel::vkpr;
using comm::PackageSender;
using namespace comm::bulktest;

namespace {

// The same factor is passed to SimSetup for every simulated keyboard in these tests.
constexpr double Scale = 0.05;

// A keyboard of an earlier family, with sequencer and music preset memories, under a model name of
// the first platform so that packages for that platform belong to it.
class PresetProfile : public data::KeyboardInfo
{
public:
    // The flag picks the lumenE2 values over lumenC2; only the EXI series test asks for them. Both
    // are named Ferro-A1.
    explicit PresetProfile(bool endsWithExi = false)
        : KeyboardInfo(endsWithExi ? data::ProfileValues::lumenE2(QStringLiteral("Ferro-A1"))
                                   : data::ProfileValues::lumenC2(QStringLiteral("Ferro-A1")))
    {
    }
};

// insert replaces any spec the copied Ferro-A1 model already has for these category numbers. The
// five sequencer areas and the presetAreas preset areas are the counts
// approvedPackageSkipsSizeReads relies on.
sim::Model presetKeyboard(int presetAreas)
{
    sim::Model m = *sim::Model::byName(QStringLiteral("Ferro-A1"));
    m.categories.insert(33, sim::CategorySpec{5, 167932, 167932, QStringLiteral("SEQ")});
    m.categories.insert(39, sim::CategorySpec{presetAreas, 131068, 8200, QStringLiteral("PRESET")});
    m.categories.insert(30, sim::CategorySpec{100, 1 << 20, 65532, QStringLiteral("RHYTHM")});
    return m;
}

// Reads 1 when anything is waiting at heavy priority, else 0, so a refused send can be shown to
// have queued nothing.
int queuedHeavy(comm::KeyboardCommunicator &kb)
{
    return kb.communicationThread()->isEmpty(comm::KeyboardCommunicator::HeavyPriority) ? 0 : 1;
}

}

class PackageSenderTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { etc::Timing::current().reset(); }
    void checkCodes_data();
    void checkCodes();
    void sendsInProfileOrder();
    void otherModelQueuesNothing();
    void approvedPackageSkipsSizeReads();
    void exiSeriesIsClosedOnce_data();
    void exiSeriesIsClosedOnce();

private:
    // Returns an empty path when the file cannot be opened or is written short, so the element set
    // from it names no file.
    QString file(const QString &name, const QByteArray &bytes);
    // Sends and waits until every queued send has finished; the labels in the order they started.
    QStringList sendAll(PackageSender &sender, const file::PackageFile &package, int *code = nullptr);

    // Every test writes into this one directory, so a file name used twice is overwritten.
    QTemporaryDir dir;
};

void PackageSenderTest::initTestCase()
{
    QVERIFY(dir.isValid());
}

QString PackageSenderTest::file(const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The receiver is the context of each connection, so the lambdas that capture `labels` by
// reference are cut off when it is destroyed at return.
QStringList PackageSenderTest::sendAll(PackageSender &sender, const file::PackageFile &package, int *code)
{
    QStringList labels;
    QObject receiver;
    sender.setWiring([&](comm::AbstractCommand *command) {
        connect(command, &comm::AbstractCommand::started, &receiver,
                [&](const QVariant &info) { labels << info.value<comm::BulkSendCommandInfo>().name; });
    });
    QSignalSpy finished(&sender, &PackageSender::finished);
    const int result = sender.send(package);
    if (code)
        *code = result;
    // A send refused up front is not running, so the wait is skipped. A hang is recorded as a
    // label instead of stalling the run.
    if (sender.isRunning() && !finished.wait(30000))
        labels << QStringLiteral("timed out");
    // Cleared so that later commands are not wired to a lambda whose captures are gone.
    sender.setWiring({});
    return labels;
}

void PackageSenderTest::checkCodes_data()
{
    // The columns feed check() alone; nothing is sent. Each row changes one of the things check()
    // weighs.
    QTest::addColumn<int>("presetAreas");   // on the simulated keyboard
    QTest::addColumn<QString>("model");     // of the package
    QTest::addColumn<int>("sequencerBytes"); // package file for sequencer area 0
    QTest::addColumn<int>("storedBytes");   // already in sequencer area 1
    QTest::addColumn<int>("presetFiles");   // package files of 7000 bytes in preset areas 0, 1, ...
    QTest::addColumn<int>("expected");
    // "fits" and "sequencer full" differ only in what already sits in sequencer area 1 (50000
    // against 100000 bytes), so check() must count stored data, not just the package.
    QTest::newRow("fits") << 100 << "Ferro-A1" << 80000 << 50000 << 5 << int(PackageSender::Sendable);
    QTest::newRow("sequencer full with what is there") << 100 << "Ferro-A1" << 80000 << 100000 << 0 << int(PackageSender::SequencerFull);
    // Twenty preset files of 7000 bytes are 140000 bytes in all.
    QTest::newRow("presets full") << 100 << "Ferro-A1" << 0 << 0 << 20 << int(PackageSender::MusicPresetFull);
    // The keyboard has 50 preset areas here while every other row has 100.
    QTest::newRow("preset areas differ") << 50 << "Ferro-A1" << 0 << 0 << 0 << int(PackageSender::AreaCountDiffers);
    QTest::newRow("another model") << 100 << "Ferro-B1" << 0 << 0 << 0 << int(PackageSender::OtherModel);
    // A model name no keyboard has is treated like another model's.
    QTest::newRow("no model") << 100 << "Nobody" << 0 << 0 << 0 << int(PackageSender::OtherModel);
}

void PackageSenderTest::checkCodes()
{
    QFETCH(int, presetAreas);
    QFETCH(QString, model);
    QFETCH(int, sequencerBytes);
    QFETCH(int, storedBytes);
    QFETCH(int, presetFiles);
    QFETCH(int, expected);
    SimSetup sim(presetKeyboard(presetAreas), Scale);
    QVERIFY(sim.connected());
    PresetProfile profile;
    data::KeyboardInfo::setCurrentProfile(&profile);
    // Stored before check(), so the reading of what the keyboard already holds is part of what is
    // tested.
    if (storedBytes)
        store(sim.kb(), 33, 1, pattern(storedBytes, 1));

    file::PackageFile package;
    package.modelName = model;
    if (sequencerBytes)
        package.setElement(QStringLiteral("SEQUENCER"), 0, file(QStringLiteral("song.CMS"), pattern(sequencerBytes, 2)));
    for (int i = 0; i < presetFiles; ++i)
        package.setElement(QStringLiteral("MUSICPRESET"), i, file(QStringLiteral("p%1.MPS").arg(i), pattern(7000, i)));
    PackageSender sender(&sim.comm());
    QCOMPARE(sender.check(package), expected);
    // A sender with no communicator answers NoCommunicator whatever the package holds.
    QCOMPARE(PackageSender(nullptr).check(package), int(PackageSender::NoCommunicator));
    // The profile is a local; leaving it current would leave a dangling pointer behind for the
    // next test.
    data::KeyboardInfo::setCurrentProfile(nullptr);
}

void PackageSenderTest::sendsInProfileOrder()
{
    SimSetup sim(QStringLiteral("Ferro-B1"), Scale);
    QVERIFY(sim.connected());
    const QDir here(dir.path());
    const QString rhythmA = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), 1, here);
    const QString rhythmB = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), 2, here);
    const QString bank = file::SampleDataFiles::write(data::RegistrationBankDataCategory::instance(), 1, here);
    // A tone made on a keyboard of the other kind is not for this one.
    QDir().mkpath(dir.filePath(QStringLiteral("b3")));
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-B3"));
    const QString tone = file::SampleDataFiles::write(data::ToneDataCategory::instance(), 1, QDir(dir.filePath(QStringLiteral("b3"))));
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-B1"));

    // The keyboard is a Ferro-B1, yet the send below is Sendable, so a Ferro-B3 package is taken
    // as one for it.
    file::PackageFile package;
    package.modelName = QStringLiteral("Ferro-B3");
    package.setElement(QStringLiteral("RHYTHM"), 4, rhythmB);
    package.setElement(QStringLiteral("RHYTHM"), 1, rhythmA);
    package.setElement(QStringLiteral("REGISTRATION BANK"), 0, bank);
    package.setElement(QStringLiteral("TONE"), 0, tone);
    package.setElement(QStringLiteral("SONG"), 0, rhythmA); // no song areas on this keyboard: skipped, and said why
    // Sent from the archive, as a package from elsewhere is.
    const QString path = dir.filePath(QStringLiteral("order.PK7"));
    // Saving and reopening makes the sender read every element from the archive rather than from
    // the files written above.
    QVERIFY(package.save(path));
    QVERIFY(package.open(path));

    PackageSender sender(&sim.comm());
    int code = -1;
    const QStringList labels = sendAll(sender, package, &code);
    // The send is Sendable even though two of its files are skipped.
    QCOMPARE(code, int(PackageSender::Sendable));
    const QString nameA = QFileInfo(rhythmA).fileName();
    const QString nameB = QFileInfo(rhythmB).fileName();
    const QString bankName = QFileInfo(bank).fileName();
    auto bankFile = data::RegistrationBankDataCategory::instance()->createFile();
    QCOMPARE(bankFile->load(bank), 0);
    // One send label is expected for each member that holds data, after the label for the bank as
    // a whole.
    const QList<file::MemberRecords::Member> members = file::MemberRecords::membersOf(bankFile.data());
    // The bank is looked at as a whole before its members go, under the same title.
    QStringList expected{QStringLiteral("Sending \"%1\" to Rhythm Area 2").arg(nameA),
                         QStringLiteral("Sending \"%1\" to Rhythm Area 5").arg(nameB),
                         QStringLiteral("Sending \"%1\" to Registration Bank Area 1").arg(bankName)};
    for (const auto &member : members) {
        if (!member.data.isEmpty())
            expected << QStringLiteral("Sending \"%1\" to Registration Bank Area 1").arg(bankName);
    }
    QCOMPARE(labels, expected);
    // Each file is named once, however many commands the bank took.
    QCOMPARE(sender.sentNames, (QStringList{nameA, nameB, bankName}));
    // rhythmA is also the song element, so its name appears among the skipped as well as the sent.
    QCOMPARE(sender.skippedNames, (QStringList{nameA, QFileInfo(tone).fileName()}));
    QCOMPARE(sender.skippedReasons, (QStringList{nameA + QStringLiteral(": the Ferro-B1 has no SONG areas"),
                                                 QFileInfo(tone).fileName() + QStringLiteral(": is not a valid TONE file")}));

    auto rhythmFile = data::RhythmDataCategory::instance()->createFile();
    QCOMPARE(rhythmFile->load(rhythmB), 0);
    // Category 30 area 4 must hold exactly the data of the rhythm file that was loaded.
    QCOMPARE(stored(sim.kb(), 30, 4), rhythmFile->data);
    // Each bank member lands in category 45 at its own index, empty ones included.
    for (int k = 0; k < members.size(); ++k)
        QCOMPARE(stored(sim.kb(), 45, k), members.at(k).data);
    // The refused tone left tone area 0 empty.
    QVERIFY(!occupied(sim.kb(), 3, 0));
}

// A package for another model is refused before any file is registered or any command queued.
void PackageSenderTest::otherModelQueuesNothing()
{
    SimSetup sim(QStringLiteral("Ferro-B1"), Scale);
    QVERIFY(sim.connected());
    file::PackageFile package;
    package.modelName = QStringLiteral("Ferro-A1");
    package.setElement(QStringLiteral("RHYTHM"), 0, file(QStringLiteral("a.AC7"), pattern(500, 3)));
    PackageSender sender(&sim.comm());
    QSignalSpy registered(&sender, &PackageSender::fileQueued);
    QCOMPARE(sender.send(package), int(PackageSender::OtherModel));
    QCOMPARE(registered.count(), 0);
    QCOMPARE(queuedHeavy(sim.comm()), 0);
    QVERIFY(sender.sentNames.isEmpty());
}

// Runs the same one-rhythm send twice, unapproved and then approved, counting parameter requests
// the keyboard received each time.
void PackageSenderTest::approvedPackageSkipsSizeReads()
{
    SimSetup sim(presetKeyboard(100), Scale);
    QVERIFY(sim.connected());
    PresetProfile profile;
    data::KeyboardInfo::setCurrentProfile(&profile);
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-A1"));
    const QString rhythm = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), 3, QDir(dir.path()));
    file::PackageFile package;
    package.modelName = QStringLiteral("Ferro-A1");
    package.setElement(QStringLiteral("RHYTHM"), 0, rhythm);

    int requests[2] = {0, 0};
    for (const bool approved : {false, true}) {
        sim.kb().clearTranscript();
        PackageSender sender(&sim.comm());
        sender.packageApproved = approved;
        QCOMPARE(sendAll(sender, package).size(), 1);
        // A bool indexes the array, so requests[0] is the unapproved count and requests[1] the
        // approved count.
        requests[approved] = sim.kb().summary().count(QStringLiteral("in:IPR"));
    }
    // One size read per sequencer and music preset area less.
    QVERIFY2(requests[0] - requests[1] >= 5 + 100, qPrintable(QStringLiteral("%1 %2").arg(requests[0]).arg(requests[1])));
    data::KeyboardInfo::setCurrentProfile(nullptr);
}

void PackageSenderTest::exiSeriesIsClosedOnce_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("written");  // rhythm areas 0, 1, ... the keyboard took
    // The second column is the number of leading rhythm areas expected to be written: all three
    // with no fault, only the first when the second is refused.
    QTest::newRow("all sent: EBS after the last") << QString() << 3;
    QTest::newRow("second refused: RJC, the third not sent") << QStringLiteral("rjc:ESS:2") << 1;
}

void PackageSenderTest::exiSeriesIsClosedOnce()
{
    QFETCH(QString, fault);
    QFETCH(int, written);
    SimSetup sim(presetKeyboard(100), Scale);
    QVERIFY(sim.connected());
    PresetProfile profile(true);
    data::KeyboardInfo::setCurrentProfile(&profile);
    data::KeyboardInfo::setCurrentModelName(QStringLiteral("Ferro-A1"));
    file::PackageFile package;
    package.modelName = QStringLiteral("Ferro-A1");
    QList<QByteArray> payloads;
    for (int i = 0; i < 3; ++i) {
        const QString path = file::SampleDataFiles::write(data::RhythmDataCategory::instance(), i + 1, QDir(dir.path()));
        package.setElement(QStringLiteral("RHYTHM"), i, path);
        auto rhythm = data::RhythmDataCategory::instance()->createFile();
        QCOMPARE(rhythm->load(path), 0);
        payloads << rhythm->data;
    }
    // addFaults fails on a fault it does not accept, and the test stops there rather than run
    // without the fault.
    if (!fault.isEmpty())
        QVERIFY(sim.kb().addFaults(fault));
    sim.kb().clearTranscript();
    PackageSender sender(&sim.comm());
    sender.packageApproved = true;
    const QStringList labels = sendAll(sender, package);
    // A refused command has already started, so its label is counted in addition to the areas
    // written.
    QCOMPARE(labels.size(), written + (fault.isEmpty() ? 0 : 1));
    // The closing command reports nothing; it has gone out once the queue is empty.
    QTRY_VERIFY(sim.comm().communicationThread()->highestNonEmpty() < 0);
    // A short pause after the queue empties, before the keyboard's bulk summary is read.
    QTest::qWait(50);
    const QStringList summary = bulkSummary(sim.kb());
    const QString closing = fault.isEmpty() ? QStringLiteral("in:EBS") : QStringLiteral("in:RJC");
    // Exactly one closing message arrives, EBS or RJC, never both and never twice, and the next
    // check makes it the final entry.
    QCOMPARE(summary.count(QStringLiteral("in:EBS")) + summary.count(QStringLiteral("in:RJC")), 1);
    QCOMPARE(summary.last(), closing);
    QCOMPARE(sender.outcome().error, fault.isEmpty() ? comm::CommandErrorCode::NoError
                                                     : comm::CommandErrorCode::CommunicationError);
    // The failed title is the label of the last command that started, the refused one.
    QCOMPARE(sender.outcome().failedTitle, fault.isEmpty() ? QString() : labels.last());
    // Areas past `written` must be empty, which shows the third file was never sent after the
    // refusal.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(stored(sim.kb(), 30, i), i < written ? payloads.at(i) : QByteArray());
    QVERIFY2(sim.kb().violations().isEmpty(), qPrintable(sim.kb().violations().join('\n')));
    data::KeyboardInfo::setCurrentProfile(nullptr);
}

QTEST_GUILESS_MAIN(PackageSenderTest)
#include "tst_packagesender.moc"
