// Identification, area listing, memory and size queries against the simulated keyboard on the virtual bus.
#include "comm_helper.h"

#include "app/Timing.h"
#include "comm/AreaData.h"
#include "comm/CategoryMemoryCommandResult.h"
#include "comm/KeyboardCommunicator.h"
#include "data/KeyboardInfo.h"
#include "midi/backend/VirtualBus.h"

#include "VirtualKeyboard.h"

#include <QSignalSpy>
#include <QTest>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;

namespace {
// Category numbers as the simulated keyboard and the communicator use them.
constexpr int Rhythm = 30;
constexpr int Song = 36;
constexpr int Sequencer = 33;
constexpr int MusicPreset = 39;
constexpr int Registration = 45;
constexpr int Tone = 3;

// Reply limits: where every reply comes, and where one is lost or late; a late reply comes well after.
constexpr int AnswerReplyMs = 10000;
// Short enough that a dropped or late reply ends a query quickly; LateMs is four times this, so a
// delayed reply always misses its query.
constexpr int ShortReplyMs = 300;
constexpr int LateMs = 1200;

// A Ferro-B1 that also holds the two categories with a shared memory pool.
sim::Model modelWithMemoryPools()
{
    sim::Model model = *sim::Model::byName(QStringLiteral("Ferro-B1"));
    model.categories.insert(Sequencer, sim::CategorySpec{4, 167932, 65536, QStringLiteral("SEQ")});
    model.categories.insert(MusicPreset, sim::CategorySpec{4, 131068, 8200, QStringLiteral("MPS")});
    return model;
}
}

class TestParameterQueries : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    std::unique_ptr<KeyboardCommunicator> communicator;
    // Parameter replies the keyboard sent before its transcript was cleared; fault positions count
    // from the keyboard's start, so addReplyFault adds this.
    int repliesSoFar = 0;

    bool plugIn(const sim::Model &model)
    {
        // The old communicator goes before the keyboard it was talking to is replaced.
        communicator.reset();
        keyboard = std::make_unique<sim::VirtualKeyboard>(std::make_shared<sim::Keyboard>(model),
                                                          QString::fromLatin1(sim::VirtualKeyboard::DefaultPortName));
        // The keyboard always answers discovery: a scaled-down probe limit only lets a busy machine miss it.
        etc::Timing::current().probeMs = 10000;
        communicator = std::make_unique<KeyboardCommunicator>();
        // Fault counts start with the keyboard: count the discovery answer in.
        repliesSoFar = 0;
        for (const sim::TranscriptEntry &e : kb().transcript())
            repliesSoFar += e.direction == sim::Direction::Out && e.type == 1;
        // Cleared so that received() shows only what a test itself causes.
        keyboard->keyboard().clearTranscript();
        return communicator->isConnected();
    }

    // A fault on the n-th parameter reply from now on ("drop:out:IPS:%1", "delay:out:IPS:%1:%2").
    // Only a query that meets a fault waits out the reply limit, so only then is it short.
    bool addReplyFault(const QString &pattern, int n)
    {
        etc::Timing::current().replyMs = ShortReplyMs;
        // With 1 reply already sent and n = 4, the fault hits reply 5, the fourth from now.
        QString text = pattern.arg(repliesSoFar + n);
        // Only delay patterns have a second placeholder; it is filled with LateMs, 1200 ms against
        // the 300 ms limit.
        if (text.contains(QLatin1String("%2")))
            text = text.arg(LateMs);
        return kb().addFaults(text);
    }

    // Replies the keyboard does send then count however busy the machine is.
    void clearFaults()
    {
        kb().clearFaults();
        etc::Timing::current().replyMs = AnswerReplyMs;
    }

    sim::Keyboard &kb() { return keyboard->keyboard(); }

    // Messages the keyboard has taken from the computer since the last clearTranscript().
    QList<QByteArray> received()
    {
        // Waits for the bus first so messages still in flight are in the transcript.
        midi::VirtualBus::instance().waitUntilIdle(5000);
        QList<QByteArray> in;
        for (const sim::TranscriptEntry &e : kb().transcript()) {
            if (e.direction == sim::Direction::In)
                in << e.bytes;
        }
        return in;
    }

    // ok needs an answer within 20 seconds and exactly one by the time it comes; the value is that
    // of the last answer.
    template <typename Result>
    Result runQuery(const std::function<void(QObject *, std::function<void(QVariant)>)> &registration, bool *ok)
    {
        Result result;
        QObject receiver;
        int answers = 0;
        registration(&receiver, [&](QVariant v) {
            result = v.value<Result>();
            ++answers;
        });
        *ok = QTest::qWaitFor([&] { return answers > 0; }, 20000) && answers == 1;
        return result;
    }

    AreaData areaData(int category, int area, bool *ok)
    {
        return runQuery<AreaData>(
            [&](QObject *r, std::function<void(QVariant)> f) {
                communicator->registerAreaDataCommand(category, area, r, f, KeyboardCommunicator::AreaListingPriority);
            },
            ok);
    }

    CategoryMemoryCommandResult memory(int category, int areaSize, int areaCount, bool *ok)
    {
        return runQuery<CategoryMemoryCommandResult>(
            [&](QObject *r, std::function<void(QVariant)> f) {
                communicator->registerCategoryMemoryCommand(category, CategoryMemoryCommandInfo{areaSize, areaCount}, r, f);
            },
            ok);
    }

private slots:
    // Every test starts on a fresh virtual bus with a fresh Ferro-B1 and the generous reply limit.
    void init()
    {
        comm::test::useVirtualBus(0.05);
        etc::Timing::current().replyMs = AnswerReplyMs;
        QVERIFY(plugIn(*sim::Model::byName(QStringLiteral("Ferro-B1"))));
    }

    // The communicator goes before the keyboard, and Timing is reset so changed limits do not
    // reach the next test.
    void cleanup()
    {
        communicator.reset();
        keyboard.reset();
        etc::Timing::current().reset();
    }

    void identification_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shortName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full name") << "Ferro-B1" << false << "Ferro-B1";
        QTest::newRow("three letters, then zeros") << "ABC" << false << "ABC";
        // The keyboard answers only the 8-value name request here, yet the full name must still
        // come back.
        QTest::newRow("answers only the 8-value request") << "Ferro-B1" << true << "Ferro-B1";
    }

    void identification()
    {
        QFETCH(QString, name);
        QFETCH(bool, shortName);
        QFETCH(QString, expected);
        sim::Model model = *sim::Model::byName(QStringLiteral("Ferro-B1"));
        model.name = name;
        QVERIFY(plugIn(model));
        kb().setShortModelName(shortName);
        QCOMPARE(communicator->requestModelName(), expected);
        QCOMPARE(communicator->requestIdentifierForVaultKeeper(), QStringLiteral("VK7-2-1"));
        QVERIFY2(kb().violations().isEmpty(), qPrintable(kb().violations().join('\n')));
    }

    void closedPortsAnswerEmptyWithoutSending()
    {
        // With the ports closed, both requests come back empty and the check below shows nothing
        // reached the keyboard.
        communicator->closeKeyboardPorts();
        QVERIFY(!communicator->isConnected());
        QCOMPARE(communicator->requestModelName(), QString());
        QCOMPARE(communicator->requestIdentifierForVaultKeeper(), QString());
        QVERIFY(received().isEmpty());
    }

    void areaListing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("nth");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("occupied");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        const QString name = QStringLiteral("Groove          "); // the keyboard pads names with spaces
        QTest::newRow("occupied") << "" << 0 << int(CommandErrorCode::NoError) << true << name << 300;
        // Replies: the probe between the two rounds of the selection, 174, name 0-7, name 8-15, 175.
        // A short name still needs its second half.
        QTest::newRow("second half of the name missing")
            << "drop:out:IPS:%1" << 4 << int(CommandErrorCode::CommunicationError) << true << "" << 0;
        // The size is the fifth reply, so a late one still leaves the flag and the name read, with
        // size 0.
        QTest::newRow("size reply too late")
            << "delay:out:IPS:%1:%2" << 5 << int(CommandErrorCode::CommunicationError) << true << name << 0;
        // Once the flag misses its limit, neither the name nor the size is read.
        QTest::newRow("occupied flag too late")
            << "delay:out:IPS:%1:%2" << 2 << int(CommandErrorCode::CommunicationError) << false << "" << 0;
        QTest::newRow("probe answer too late")
            << "delay:out:IPS:%1:%2" << 1 << int(CommandErrorCode::CommunicationError) << false << "" << 0;
    }

    void areaListing()
    {
        QFETCH(QString, fault);
        QFETCH(int, nth);
        QFETCH(int, error);
        QFETCH(bool, occupied);
        QFETCH(QString, name);
        QFETCH(int, size);
        // Rhythm area 7 holds 300 bytes named "Groove", which the full listing reads back as 300
        // and the padded name.
        kb().editMemory([](sim::Memory &m) { m.store(Rhythm, 7, QByteArray(300, 'r'), QStringLiteral("Groove")); });
        if (!fault.isEmpty())
            QVERIFY(addReplyFault(fault, nth));
        bool ok = false;
        const AreaData area = areaData(Rhythm, 7, &ok);
        QVERIFY(ok);
        QCOMPARE(int(area.error), error);
        QCOMPARE(area.category, Rhythm);
        QCOMPARE(area.area, 7);
        QCOMPARE(area.occupied, occupied);
        QCOMPARE(area.name, name);
        QCOMPARE(area.size, size);

        // Whatever arrived late is not taken for the answer of the next exchange.
        clearFaults();
        // Waits long enough for every delayed reply to arrive, so that the repeat below would see
        // it if stray replies were taken as answers.
        QVERIFY(midi::VirtualBus::instance().waitUntilIdle(LateMs + 5000));
        const AreaData again = areaData(Rhythm, 7, &ok);
        QVERIFY(ok);
        QCOMPARE(int(again.error), int(CommandErrorCode::NoError));
        QCOMPARE(again.name.trimmed(), QStringLiteral("Groove"));
        QCOMPARE(again.size, 300);
    }

    void emptyAreaReadsOnlyItsFlag()
    {
        bool ok = false;
        const AreaData area = areaData(Rhythm, 3, &ok);
        QVERIFY(ok);
        QCOMPARE(int(area.error), int(CommandErrorCode::NoError));
        QVERIFY(!area.occupied);
        QCOMPARE(area.size, 0);
        // The probe that parts the selection's two rounds, then the flag.
        int requests = 0;
        for (const QByteArray &m : received())
            requests += quint8(m[5]) == 0x00;
        QCOMPARE(requests, 2);
    }

    void dataSizesSkipASilentArea()
    {
        // Areas 0 to 4 hold 10, 20, 30, 40 and 50 bytes.
        kb().editMemory([](sim::Memory &m) {
            for (int i = 0; i < 5; ++i)
                m.store(Rhythm, i, QByteArray(10 * (i + 1), 'x'), QStringLiteral("R%1").arg(i));
        });
        // The third size reply (area 2) never arrives: replies are the probe of the category's
        // selection, then a probe and a size per area.
        QVERIFY(addReplyFault(QStringLiteral("drop:out:IPS:%1"), 7));
        QCOMPARE(communicator->requestDataSizes(Rhythm, 0, 4), (QList<unsigned>{10, 20, 40, 50}));
        clearFaults();
        // With faults cleared, this range still gives an empty list, so the empty result does not
        // come from a lost reply.
        QCOMPARE(communicator->requestDataSizes(Rhythm, 4, 3), QList<unsigned>());
    }

    void dataSizesOfTheCurrentProfile()
    {
        QString identifier = QStringLiteral("VK7-2-1");
        data::KeyboardInfo::setCurrentProfile(data::KeyboardInfo::profileForIdentifier(identifier));
        // With a profile current and no range given, one size is read for each of its 50 rhythm
        // areas.
        QCOMPARE(communicator->requestDataSizes(Rhythm).size(), 50);
        // Not on this keyboard: nothing is asked.
        kb().clearTranscript();
        QCOMPARE(communicator->requestDataSizes(Sequencer), QList<unsigned>());
        QVERIFY(received().isEmpty());
        // The profile comes from the shared table, and clearing it keeps it out of later tests.
        data::KeyboardInfo::setCurrentProfile(nullptr);
    }

    void categoryMemory_data()
    {
        QTest::addColumn<int>("category");
        QTest::addColumn<bool>("storeInArea1");
        QTest::newRow("free memory rule (rhythm)") << Rhythm << true;
        QTest::newRow("sum of areas (sequencer)") << Sequencer << true;
        QTest::newRow("music preset, one area occupied") << MusicPreset << true;
        QTest::newRow("music preset, none occupied") << MusicPreset << false;
    }

    void categoryMemory()
    {
        QFETCH(int, category);
        QFETCH(bool, storeInArea1);
        QVERIFY(plugIn(modelWithMemoryPools()));
        const int areaSize = 43;
        const int areaCount = 4;
        if (storeInArea1)
            kb().editMemory([&](sim::Memory &m) { QVERIFY(m.store(category, 1, QByteArray(1000, 'd'), "data")); });
        bool ok = false;
        const CategoryMemoryCommandResult r = memory(category, areaSize, areaCount, &ok);
        QVERIFY(ok);
        QCOMPARE(int(r.error), int(CommandErrorCode::NoError));
        QCOMPARE(r.category, category);
        const sim::Memory m = kb().memory();
        QCOMPARE(r.total, int(m.total(category)));
        // Sequencer use is the sum of its areas, 1000 here. Music preset use with area 1 occupied
        // is at least areaSize × areaCount + 1 = 173, and otherwise exactly 172. Any other
        // category uses total − free.
        int expected = 0;
        if (category == Sequencer)
            expected = 1000;
        else if (category == MusicPreset)
            expected = storeInArea1 ? int(std::max<qint64>(areaSize * areaCount + 1, m.total(category) + areaSize - m.free(category)))
                                    : areaSize * areaCount;
        else
            expected = int(m.total(category) - m.free(category));
        QCOMPARE(r.used, expected);
    }

    void categoryMemoryFailsWithoutTotal()
    {
        // The first parameter reply is dropped, so the total is never known; the command still
        // answers once, with a communication error and zero use and total.
        QVERIFY(addReplyFault(QStringLiteral("drop:out:IPS:%1"), 1));
        bool ok = false;
        const CategoryMemoryCommandResult r = memory(Rhythm, 0, 50, &ok);
        QVERIFY(ok);
        QCOMPARE(int(r.error), int(CommandErrorCode::CommunicationError));
        QCOMPARE(r.used, 0);
        QCOMPARE(r.total, 0);
    }
};

QTEST_GUILESS_MAIN(TestParameterQueries)
#include "tst_parameterqueries.moc"
