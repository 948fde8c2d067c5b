// Base of every command: one life cycle (start notice, steps, finish notice), progress, cancel, suspend.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>

namespace qel::vkpr::midi {
class DeviceHandler;
}

namespace qel::vkpr::comm {

class CancelFanOut;

class AbstractCommand : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(AbstractCommand)

public:
    explicit AbstractCommand(midi::DeviceHandler *device, QObject *parent = nullptr);
    ~AbstractCommand() override;

    // Runs the whole life cycle; called only by the communication thread. `ended` runs after the
    // end notice and before the finish notice.
    void execute(const std::function<void()> &ended = {});
    // Ends the step loop; a command that failed asks for its siblings to be cancelled.
    void stop();

    midi::DeviceHandler *deviceHandler() const { return device; }
    CommandErrorCode::T error() const { return errorCode; }
    bool isCancelEnabled() const { return cancelEnabled; }
    void setCancelEnabled(bool enabled) { cancelEnabled = enabled; }
    int replyTimeout() const { return replyTimeoutMs; }
    void setReplyTimeout(int ms) { replyTimeoutMs = ms; }
    bool isSuspended() const { return suspended; }
    bool isDone() const { return done; }
    void setInfo(const QVariant &startInfo) { info = startInfo; }

    // Makes the command one that a failing sibling cancels (GUI thread, before it is queued).
    void joinCancelFanOut(const std::shared_ptr<CancelFanOut> &fanOut);
    // Must come before the command is deleted: afterwards no sibling's failure reaches it.
    void leaveCancelFanOut();

signals:
    void progress(int done, int total);
    void started(QVariant info);
    void finished(QVariant result);
    void finished(QString result);
    void cancelRequested();
    void cancelDisableRequested();

    // The virtual operations, in this order: commandInfo, isAborted, onStart, onEnd, cancel, step,
    // result, clearsInputAtStart.
protected:
    virtual QVariant commandInfo() const;
    virtual bool isAborted() const;
    virtual void onStart();
    virtual void onEnd();

public slots:
    // Ignored when cancel is disabled or the step loop has already ended.
    virtual void cancel();

protected:
    // One stage of the exchange; sets done (through stop()) when no more stages follow.
    virtual void step() = 0;
    virtual QVariant result() const = 0;
    virtual bool clearsInputAtStart() const = 0;

public slots:
    void setSuspended(bool s);

protected:
    midi::DeviceHandler *const device;
    std::atomic<bool> done{false};
    QVariant info;
    // Written by cancel() on the GUI thread (or by the fan-out), read by the step loop.
    std::atomic<CommandErrorCode::T> errorCode{CommandErrorCode::NoError};
    std::atomic<bool> aborted{false};
    std::atomic<bool> cancelEnabled{true};
    std::atomic<bool> suspended{false};
    std::atomic<int> replyTimeoutMs;

private:
    std::shared_ptr<CancelFanOut> cancelFanOut;
};

}
