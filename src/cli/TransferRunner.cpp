// Synchronous transfers for the command-line tool.
#include "cli/TransferRunner.h"

#include "cli/CliError.h"
#include "cli/CommandFollower.h"
#include "cli/InterruptSignals.h"
#include "comm/AudioWorker.h"
#include "comm/CommunicationThread.h"
#include "comm/FileCopyCommand.h"
#include "comm/FileCopyCommandResult.h"
#include "comm/OutcomeText.h"
#include "comm/AreaDeleteSeries.h"
#include "comm/PackageSender.h"
#include "comm/RestoreSeries.h"
#include "comm/SendSeries.h"
#include "comm/SnapshotTaker.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/FileResult.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <type_traits>

namespace qel::vkpr::cli {

namespace {

// Runs a series of commands (a send, a delete, with the keep before it) to its end.
template <typename Series>
void runSeries(Series &series, comm::KeyboardCommunicator &communicator, const QString &label)
{
    // A signal caught before this series starts throws here, so no new work begins after Ctrl-C.
    InterruptSignals::throwIfCaught();
    QEventLoop loop;
    {
        // The follower lives only in this block, so it is gone before waitForQueue blocks.
        CommandFollower follower(label);
        series.setWiring([&follower](comm::AbstractCommand *command) { follower.follow(command); });
        QObject::connect(&series, &Series::finished, &loop, &QEventLoop::quit);
        // Chosen at compile time: a series whose start() returns bool can refuse, and a refusal
        // throws; for the others start() has no result to check.
        if constexpr (std::is_same_v<decltype(series.start()), bool>) {
            if (!series.start())
                throw CliError(QStringLiteral("%1: refused").arg(label));
        } else {
            series.start();
        }
        // start() may finish the series at once; entering the loop then would wait for a finished
        // signal already emitted and never return.
        if (!series.isFinished())
            loop.exec();
    }
    // The series has reported its end, but its closing commands may still be queued; this waits
    // until the communication thread is idle.
    TransferRunner::waitForQueue(communicator);
}

}

QVariant TransferRunner::run(const Registration &registration, const QString &label)
{
    QVariant result;
    bool finished = false;
    InterruptSignals::throwIfCaught();
    // Receiver of every finished connection made below; its destruction when run returns removes
    // them, so a later finished cannot write into this call's dead locals.
    QObject context;
    QEventLoop loop;
    CommandFollower follower(label);
    // Applied to each command the registration wires; whichever wired command first emits
    // finished(QVariant) sets the result and ends the wait.
    const auto wire = [&](comm::AbstractCommand *command) {
        follower.follow(command);
        QObject::connect(command, qOverload<QVariant>(&comm::AbstractCommand::finished), &context,
                         [&](const QVariant &value) {
                             result = value;
                             finished = true;
                             loop.quit();
                         });
    };
    // A null pointer from the registration means nothing was queued.
    if (!registration(wire))
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1: refused").arg(label));
    // The command may already have finished inside the registration; the loop would then wait for
    // a signal that never comes.
    if (!finished)
        loop.exec();
    return result;
}

void TransferRunner::run(comm::SendSeries &series, comm::KeyboardCommunicator &communicator, const QString &label)
{
    runSeries(series, communicator, label);
}

void TransferRunner::run(comm::AreaDeleteSeries &series, comm::KeyboardCommunicator &communicator,
                         const QString &label)
{
    runSeries(series, communicator, label);
}

comm::FileCopyCommandResult TransferRunner::run(comm::FileCopyCommand *command, const QString &label)
{
    comm::FileCopyCommandResult result;
    // Starts as FileWriteError with the command's source path, so the result reads as a failure
    // until the command's own finished value replaces the whole struct.
    result.result = comm::CommandErrorCode::FileWriteError;
    result.source = command->sourcePath();
    QEventLoop loop;
    bool finished = false;
    {
        CommandFollower follower(label, CommandFollower::Units::Percent);
        QObject context;
        comm::AudioWorker worker;
        // The callback wires the command the worker queues, with the same finished handling as the
        // registration run above.
        worker.queue(command, [&](comm::AbstractCommand *c) {
            follower.follow(c);
            QObject::connect(c, qOverload<QVariant>(&comm::AbstractCommand::finished), &context,
                             [&](const QVariant &value) {
                                 result = value.value<comm::FileCopyCommandResult>();
                                 finished = true;
                                 loop.quit();
                             });
        });
        // Skips the loop when the command has already finished inside queue().
        if (!finished)
            loop.exec();
    }
    return result;
}

void TransferRunner::run(comm::SnapshotTaker &taker, comm::KeyboardCommunicator &communicator, const QString &label)
{
    InterruptSignals::throwIfCaught();
    QEventLoop loop;
    {
        // One line over the whole snapshot, whichever area is on its way.
        CommandFollower follower(label);
        // The progress line is fed by the taker's own progress signal below rather than by each
        // command's progress.
        follower.useOwnProgress();
        taker.setWiring([&follower](comm::AbstractCommand *command) { follower.follow(command); });
        QObject::connect(&taker, &comm::SnapshotTaker::progress, &loop,
                         [&follower](qint64 done, qint64 total) { follower.show(done, total); });
        // A signal during the listing stops it too.
        QMetaObject::Connection interrupted;
        // Without an InterruptSignals instance no connection is made; disconnecting the empty
        // connection later does nothing.
        if (InterruptSignals *interrupts = InterruptSignals::instance())
            interrupted = QObject::connect(interrupts, &InterruptSignals::interrupted, &taker, &comm::SnapshotTaker::cancel);
        QObject::connect(&taker, &comm::SnapshotTaker::finished, &loop, &QEventLoop::quit);
        taker.start();
        if (!taker.isFinished())
            loop.exec();
        // Dropped before the block ends, so a later signal cannot cancel a taker that has
        // finished.
        QObject::disconnect(interrupted);
        // The listing's questions and the gaps between receives are followed by no command: the
        // signal that cancelled the snapshot there stopped work all the same.
        if (taker.outcome().cancelled && InterruptSignals::caught())
            InterruptSignals::noteWorkStopped();
    }
    // As in the other runs, returns only once the queued closing commands have run.
    waitForQueue(communicator);
}

void TransferRunner::run(comm::RestoreSeries &series, comm::KeyboardCommunicator &communicator, const QString &label)
{
    runSeries(series, communicator, label);
}

void TransferRunner::run(comm::PackageSender &sender, const file::PackageFile &package,
                         comm::KeyboardCommunicator &communicator)
{
    InterruptSignals::throwIfCaught();
    QEventLoop loop;
    {
        // No common label: with useCommandTitles each file's line is headed by its command's
        // title.
        CommandFollower follower(QString{});
        follower.useCommandTitles();
        sender.setWiring([&follower](comm::AbstractCommand *command) { follower.follow(command); });
        QObject::connect(&sender, &comm::PackageSender::finished, &loop, &QEventLoop::quit);
        sender.send(package);
        // isRunning is false when send() ended or never started, so there is nothing to wait for.
        if (sender.isRunning())
            loop.exec();
        // Cleared before the follower is destroyed at the end of the block, so the sender keeps no
        // lambda pointing at a dead follower.
        sender.setWiring({});
    }
    waitForQueue(communicator);
}

int TransferRunner::areaIndex(const data::KeyboardInfo *profile, const data::DataCategory *category, const QString &text)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    const int first = profile->firstAreaNumber(category);
    const int count = profile->areaCount(category);
    // Example: first area number 1 and 100 areas accept "1" to "100"; "0", "101", "abc" or an
    // empty text throw a usage error naming 1 to 100.
    if (!ok || number < first || number >= first + count)
        throw CliError(QCoreApplication::translate("vaultkeeper-cli", "%1 has areas %2 to %3, not \"%4\"")
                           .arg(category->upperName())
                           .arg(first)
                           .arg(first + count - 1)
                           .arg(text),
                       CliError::Usage);
    // Turns the shown number into the keyboard's index: first number 1 and first index 200 make
    // "5" into 5 - 1 + 200 = 204.
    return number - first + profile->firstAreaIndex(category);
}

QString TransferRunner::errorText(comm::CommandErrorCode::T error)
{
    return comm::OutcomeText::error(error);
}

QString TransferRunner::fileProblem(int fileResult, const data::DataCategory *category)
{
    return comm::OutcomeText::fileProblem(fileResult, category);
}

void TransferRunner::waitForQueue(comm::KeyboardCommunicator &communicator)
{
    // Polls every 5 ms without running an event loop, so signals queued to this thread wait until
    // it returns; there is no time limit.
    while (!communicator.communicationThread()->isIdle())
        QThread::msleep(5);
}

}
