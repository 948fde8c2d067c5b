// Life cycle shared by all commands.
#include "comm/AbstractCommand.h"

#include "app/Timing.h"
#include "comm/CancelFanOut.h"
#include "comm/CommandMetaTypes.h"
#include "midi/DeviceHandler.h"

#include <exception>

namespace qel::vkpr::comm {

AbstractCommand::AbstractCommand(midi::DeviceHandler *device, QObject *parent)
    : QObject(parent)
    , device(device)
    , replyTimeoutMs(etc::Timing::current().replyMs.load())
{
    registerCommandMetaTypes();
}

AbstractCommand::~AbstractCommand()
{
    // Normally done by the owner's deleter already; a command deleted otherwise must not stay behind.
    leaveCancelFanOut();
}

void AbstractCommand::joinCancelFanOut(const std::shared_ptr<CancelFanOut> &fanOut)
{
    leaveCancelFanOut();
    cancelFanOut = fanOut;
    if (cancelFanOut)
        cancelFanOut->add(this);
}

void AbstractCommand::leaveCancelFanOut()
{
    if (!cancelFanOut)
        return;
    cancelFanOut->remove(this);
    cancelFanOut.reset();
}

void AbstractCommand::execute(const std::function<void()> &ended)
{
    if (isAborted())
        stop();
    if (clearsInputAtStart() && device)
        device->clearReceived();
    emit started(commandInfo());
    onStart();
    while (!done) {
        // A command must never throw out of its run: the thread would die with the queue.
        try {
            step();
        } catch (const std::exception &) {
            errorCode = CommandErrorCode::CommunicationError;
            stop();
        } catch (...) {
            errorCode = CommandErrorCode::CommunicationError;
            stop();
        }
    }
    onEnd();
    if (ended)
        ended();
    const QVariant r = result();
    if (r.type() == QVariant::String)
        emit finished(r.toString());
    emit finished(r);
}

void AbstractCommand::stop()
{
    done = true;
    if (errorCode != CommandErrorCode::NoError) {
        // cancelRequested comes back to our own cancel(): keep our own error, not Cancelled.
        const CommandErrorCode::T savedError = errorCode;
        const bool savedAborted = aborted;
        emit cancelRequested();
        errorCode = savedError;
        aborted = savedAborted;
    }
}

void AbstractCommand::cancel()
{
    // A finished command keeps the error it reported, whatever a failing sibling asks later.
    if (!cancelEnabled || done)
        return;
    if (aborted && errorCode == CommandErrorCode::Cancelled)
        return;
    errorCode = CommandErrorCode::Cancelled;
    aborted = true;
}

void AbstractCommand::setSuspended(bool s)
{
    suspended = s;
}

QVariant AbstractCommand::commandInfo() const
{
    return info;
}

bool AbstractCommand::isAborted() const
{
    return aborted;
}

void AbstractCommand::onStart() {}

void AbstractCommand::onEnd() {}

}
