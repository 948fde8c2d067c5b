// Command life cycle, priority queues, cancel, cancel fan-out and reconnect of the communicator.
#include "comm_helper.h"

#include "app/Timing.h"
#include "comm/CommunicationThread.h"
#include "comm/DataSizesGetCommand.h"
#include "comm/KeyboardCommunicator.h"

#include <QAtomicInt>
#include <thread>

#include <QSignalSpy>
#include <QTest>

using namespace qel::vkpr;
using namespace qel::vkpr::comm;
using comm::test::EventLog;
using comm::test::Gate;
using comm::test::RecordingDevice;
using comm::test::ScriptedCommand;

// Fixture that gives each test a new RecordingDevice and KeyboardCommunicator. Most tests first
// park the communication thread with holdThread, so that the commands queued next wait together.
// They then release it and read the order and outcomes from an EventLog that the commands write to
// as they start, step, finish or are destroyed.
class TestCommandEngine : public QObject
{
    Q_OBJECT

    std::unique_ptr<RecordingDevice> device;
    // Created after the device in init and destroyed before it in cleanup.
    std::unique_ptr<KeyboardCommunicator> communicator;

    // The returned raw command is handed to registerHeavyCommand or KeyboardCommunicator::share,
    // which return the shared pointers the tests keep.
    ScriptedCommand *scripted(const QString &label, EventLog &log, int steps = 1)
    {
        return new ScriptedCommand(communicator->handler(), label, log, steps);
    }

    // Occupies the communication thread until released, so that what is queued next waits together.
    QSharedPointer<AbstractCommand> holdThread(Gate &gate, EventLog &log)
    {
        // The gate's hold is run at the command's first step, which blocks the communication
        // thread inside it; sends=false keeps it off the wire.
        auto *command = scripted(QStringLiteral("gate"), log);
        command->atFirstStep = gate.hold();
        command->sends = false;
        auto shared = communicator->registerHeavyCommand(command);
        // Returns only once the thread is inside the gate. Otherwise it returns an empty pointer,
        // which callers check with QVERIFY.
        if (!gate.waitEntered())
            return {};
        // Clears the device so that received() counts only messages from commands queued after
        // this point.
        device->clear();
        return shared;
    }

    // Keeps the entries that end with the suffix, minus that suffix. For example, "heavy1:started"
    // with ":started" gives "heavy1".
    QStringList labelsWith(const QStringList &entries, const QString &suffix)
    {
        QStringList labels;
        for (const QString &e : entries) {
            if (e.endsWith(suffix))
                labels << e.left(e.size() - suffix.size());
        }
        return labels;
    }

private slots:
    void init()
    {
        // Installs the virtual bus before the device and communicator that use it are created.
        comm::test::useVirtualBus(0.05);
        device = std::make_unique<RecordingDevice>();
        communicator = std::make_unique<KeyboardCommunicator>();
        QVERIFY(communicator->isConnected());
        // Each test starts with an empty received() list.
        device->clear();
    }

    void cleanup()
    {
        communicator.reset();
        device.reset();
        // Resets the shared timing so that the next test does not inherit changes made during this
        // one.
        etc::Timing::current().reset();
    }

    void lightCommandsRunBeforeHeavyOnesWhateverTheOrderOfRegistration()
    {
        EventLog log;
        Gate gate;
        // The spy is set up before holdThread, so the gate command is counted too; with heavy1 and
        // heavy2 that makes the 3 checked below.
        QSignalSpy heavy(communicator.get(), &KeyboardCommunicator::newHeavyCommandRegistered);
        auto held = holdThread(gate, log);
        QVERIFY(held);
        QList<QSharedPointer<AbstractCommand>> keep;
        keep << communicator->registerHeavyCommand(scripted(QStringLiteral("heavy1"), log));
        // The priorities are queued out of order on purpose. The expected start order runs 0, then
        // both 1s in registration order, then 2, then 3, and heavy commands only after every light
        // one.
        for (auto [label, priority] : {std::pair{"query", 3}, {"area", 2}, {"ident1", 1}, {"closing", 0}, {"ident2", 1}}) {
            auto command = KeyboardCommunicator::share(scripted(QString::fromLatin1(label), log));
            communicator->queueCommand(command, priority);
            keep << command;
        }
        keep << communicator->registerHeavyCommand(scripted(QStringLiteral("heavy2"), log));
        gate.release();
        // heavy2 is the last to start, so once it has finished every start is in the log.
        QVERIFY(log.waitFor(QStringLiteral("heavy2:finished:0")));
        QCOMPARE(labelsWith(log.entries(), QStringLiteral(":started")),
                 (QStringList{"gate", "closing", "ident1", "ident2", "area", "query", "heavy1", "heavy2"}));
        QCOMPARE(heavy.count(), 3);
    }

    void commandCancelledWhileQueuedReportsWithoutSending()
    {
        EventLog log;
        Gate gate;
        auto held = holdThread(gate, log);
        QVERIFY(held);
        QList<int> codes;
        auto command = communicator->registerHeavyCommand(scripted(QStringLiteral("late"), log, 3));
        // Collects the error from the result that the command reports through finished.
        connect(command.data(), qOverload<QVariant>(&AbstractCommand::finished), this,
                [&](QVariant r) { codes << r.value<BulkSendCommandResult>().error; });
        // Cancelled while still queued behind the gate.
        command->cancel();
        gate.release();
        QVERIFY(log.waitFor(QStringLiteral("late:finished:5")));
        const QStringList entries = log.entries();
        // It is still started and finished, in that order, so its owner gets a report.
        QVERIFY(entries.indexOf(QStringLiteral("late:started")) >= 0);
        QVERIFY(entries.indexOf(QStringLiteral("late:started")) < entries.indexOf(QStringLiteral("late:finished:5")));
        // None of its three steps runs, and nothing reaches the device.
        QCOMPARE(log.count(QStringLiteral("late:step")), 0);
        QTRY_COMPARE(codes, QList<int>{CommandErrorCode::Cancelled});
        QVERIFY(device->received().isEmpty());
    }

    void cancelIsIgnoredWhenDisabled()
    {
        EventLog log;
        Gate gate;
        auto held = holdThread(gate, log);
        QVERIFY(held);
        auto *raw = scripted(QStringLiteral("steady"), log, 3);
        // With cancel disabled, the cancel() below has no effect and all three steps run, each
        // sending one message.
        raw->setCancelEnabled(false);
        auto command = communicator->registerHeavyCommand(raw);
        command->cancel();
        gate.release();
        QVERIFY(log.waitFor(QStringLiteral("steady:finished:0")));
        QCOMPARE(log.count(QStringLiteral("steady:step")), 3);
        QTRY_COMPARE(device->received().size(), 3);
    }

    void failingCommandCancelsTheOtherHeavyCommandsAndKeepsItsOwnError()
    {
        EventLog log;
        Gate gate;
        auto held = holdThread(gate, log);
        QVERIFY(held);
        auto *failing = scripted(QStringLiteral("failing"), log, 3);
        // Fails at its second step, after the first step's message has gone out.
        failing->failAtStep = 2;
        failing->failure = CommandErrorCode::RetryOver;
        QList<QSharedPointer<AbstractCommand>> keep;
        keep << communicator->registerHeavyCommand(failing);
        keep << communicator->registerHeavyCommand(scripted(QStringLiteral("next1"), log));
        keep << communicator->registerHeavyCommand(scripted(QStringLiteral("next2"), log));
        gate.release();
        // next2 is the last to finish, so all three outcomes are logged by then.
        QVERIFY(log.waitFor(QStringLiteral("next2:finished:5")));
        QCOMPARE(log.count(QStringLiteral("failing:finished:4")), 1);
        QCOMPARE(log.count(QStringLiteral("next1:finished:5")), 1);
        // The siblings' own cancel requests came after it finished and leave its error alone.
        QCOMPARE(keep.first()->error(), CommandErrorCode::RetryOver);
        QCOMPARE(log.count(QStringLiteral("next1:step")) + log.count(QStringLiteral("next2:step")), 0);
        // Only the failing command's first step reached the wire.
        QTRY_COMPARE(device->received().size(), 1);
    }

    void commandDroppedDuringTheFanOutIsDeletedOnlyAfterIt()
    {
        EventLog log;
        Gate gate;
        Gate inCancel;
        auto held = holdThread(gate, log);
        QVERIFY(held);
        auto *failing = scripted(QStringLiteral("failing"), log);
        failing->failAtStep = 1;
        auto failingShared = communicator->registerHeavyCommand(failing);
        auto *victim = scripted(QStringLiteral("victim"), log);
        // The victim blocks inside its own cancel handling, so the fan-out is held open at that
        // point.
        victim->atCancel = inCancel.hold();
        // Makes the victim log "victim:destroyed" when it is deleted, so its deletion can be
        // ordered against its cancel.
        victim->logsDestruction = true;
        auto victimShared = communicator->registerHeavyCommand(victim);
        gate.release();
        QVERIFY(inCancel.waitEntered());

        // The window lets go of the queued command while the failing one is cancelling it.
        communicator->communicationThread()->clear(KeyboardCommunicator::HeavyPriority);
        QAtomicInt dropped;
        // Drops the last reference the test holds, from another thread, while the fan-out is still
        // inside the victim.
        std::thread dropper([&dropped, shared = std::move(victimShared)]() mutable {
            shared.reset();
            dropped = 1;
        });
        // Waits up to 50 × 10 ms = 500 ms for the drop.
        for (int i = 0; i < 50 && !dropped; ++i)
            QThread::msleep(10);
        // Runs any pending deferred deletes now. If the victim had been scheduled for deletion, it
        // would be destroyed in the middle of its cancel.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        inCancel.release();
        dropper.join();
        // The failing command still writes to the log on the communication thread; the log must
        // outlive that.
        QVERIFY(log.waitFor(QStringLiteral("failing:finished:1")));
        // Runs the deferred delete that the finished fan-out has left, so that "victim:destroyed"
        // gets logged.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        const QStringList entries = log.entries();
        QVERIFY(entries.contains(QStringLiteral("victim:destroyed")));
        QVERIFY2(entries.indexOf(QStringLiteral("victim:cancelled")) >= 0
                     && entries.indexOf(QStringLiteral("victim:cancelled")) < entries.indexOf(QStringLiteral("victim:destroyed")),
                 qPrintable(entries.join(QLatin1Char(' '))));
    }

    void seriesEndIsRefusedFromTakingTheNextCommandUntilItEnded()
    {
        EventLog log;
        Gate gate;
        auto *next = scripted(QStringLiteral("next"), log);
        // started is announced after the command left the queue and before its own start work.
        connect(next, &AbstractCommand::started, this, gate.hold(), Qt::DirectConnection);
        bool acceptedAfterFinish = false;
        connect(next, qOverload<QVariant>(&AbstractCommand::finished), this, [&] {
            // Once the command has finished, the series end is accepted again.
            acceptedAfterFinish = communicator->registerMultipleBulkSendEndCommand(1, 0);
            log.add(QStringLiteral("after-finish"));
        });
        auto shared = communicator->registerHeavyCommand(next);
        QVERIFY(gate.waitEntered());
        // The heavy queue is already empty, so the refusal below cannot come from a waiting
        // command.
        QVERIFY(communicator->communicationThread()->isEmpty(KeyboardCommunicator::HeavyPriority));
        const bool refused = !communicator->registerMultipleBulkSendEndCommand(1, 0);
        gate.release();
        QVERIFY(refused);
        QTRY_VERIFY(log.count(QStringLiteral("after-finish")) == 1);
        QVERIFY(acceptedAfterFinish);
    }

    void closingThePortsDoesNotWaitForAParameterReply()
    {
        EventLog log;
        // The device holds back its replies, so the command waits for a reply.
        device->setHolding(true);
        auto *command = new DataSizesGetCommand(communicator->handler(), 1, 0, 0);
        // An 8000 ms reply limit, which the 4000 ms wait below is measured against.
        command->setReplyTimeout(8000);
        connect(command, qOverload<QVariant>(&AbstractCommand::finished), this, [&] { log.add(QStringLiteral("finished")); },
                Qt::DirectConnection);
        auto shared = KeyboardCommunicator::share(command);
        communicator->queueCommand(shared, KeyboardCommunicator::QueryPriority);
        const auto requestSent = [&] {
            // Looks for a 25-byte message whose byte at index 5 is 0x00, the shape this test
            // expects of the request.
            for (const QByteArray &msg : device->received())
                if (msg.size() == 25 && quint8(msg[5]) == 0x00)
                    return true;
            return false;
        };
        QTRY_VERIFY(requestSent());

        std::thread closer([&] {
            communicator->closeKeyboardPorts();
            log.add(QStringLiteral("closed"));
        });
        // Bounded by half the reply limit: a close that waits for the reply would come after it.
        const bool closedWhileWaiting = log.waitFor(QStringLiteral("closed"), 4000);
        closer.join();
        QVERIFY(closedWhileWaiting);
        // Closing the ports does not finish the command.
        QCOMPARE(log.count(QStringLiteral("finished")), 0);

        // The read runs on and meets the reopened ports.
        QVERIFY(communicator->reconnect());
        // The held reply is then released, and the command must complete with no error.
        device->releaseHeld();
        QVERIFY(log.waitFor(QStringLiteral("finished")));
        QCOMPARE(command->error(), CommandErrorCode::NoError);
    }

    void textResultIsReportedAsStringThenVariant()
    {
        EventLog log;
        auto *raw = scripted(QStringLiteral("text"), log);
        raw->textResult = true;
        auto command = KeyboardCommunicator::share(raw);
        connect(command.data(), qOverload<QString>(&AbstractCommand::finished), this,
                [&](QString s) { log.add(QStringLiteral("string:") + s); }, Qt::DirectConnection);
        connect(command.data(), qOverload<QVariant>(&AbstractCommand::finished), this,
                [&](QVariant v) { log.add(QStringLiteral("variant:") + v.toString()); }, Qt::DirectConnection);
        communicator->queueCommand(command, KeyboardCommunicator::IdentificationPriority);
        QVERIFY(log.waitFor(QStringLiteral("variant:text")));
        const QStringList entries = log.entries();
        // From the string entry on, the log must read string first and then variant.
        QCOMPARE(entries.mid(entries.indexOf(QStringLiteral("string:text"))),
                 (QStringList{"string:text", "variant:text"}));
    }

    void reconnectDropsQueuedCommandsWithoutReports()
    {
        EventLog log;
        Gate gate;
        auto held = holdThread(gate, log);
        QVERIFY(held);
        auto dropped1 = KeyboardCommunicator::share(scripted(QStringLiteral("dropped1"), log));
        communicator->queueCommand(dropped1, KeyboardCommunicator::QueryPriority);
        auto dropped2 = communicator->registerHeavyCommand(scripted(QStringLiteral("dropped2"), log));
        // The spies are attached after queueing but before reconnect, so any report of the dropped
        // commands would be counted.
        QSignalSpy finished1(dropped1.data(), qOverload<QVariant>(&AbstractCommand::finished));
        QSignalSpy finished2(dropped2.data(), qOverload<QVariant>(&AbstractCommand::finished));
        QVERIFY(communicator->reconnect());
        // reconnect empties every priority queue.
        for (int p = 0; p < CommunicationThread::PriorityCount; ++p)
            QVERIFY(communicator->communicationThread()->isEmpty(p));
        gate.release();
        // The sentinel's finish proves that the thread is running again, after the point where the
        // dropped commands would have started.
        auto sentinel = communicator->registerHeavyCommand(scripted(QStringLiteral("sentinel"), log));
        QVERIFY(log.waitFor(QStringLiteral("sentinel:finished:0")));
        QCOMPARE(log.count(QStringLiteral("dropped1:started")) + log.count(QStringLiteral("dropped2:started")), 0);
        // The dropped commands never start and never report through finished.
        QCOMPARE(finished1.count() + finished2.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCommandEngine)
#include "tst_commandengine.moc"
