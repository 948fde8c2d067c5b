// Fixtures of the command engine tests: a wire recorder on the virtual bus, scripted commands, an event log.
#pragma once

#include "comm/BulkSendCommandResult.h"
#include "comm/SystemParameterCommand.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QWaitCondition>

#include <functional>
#include <memory>

namespace qel::vkpr::midi {
class VirtualPortPair;
}

namespace qel::vkpr::comm::test {

// Makes the virtual backend current, empties the bus and shrinks every time limit by factor.
void useVirtualBus(double timingScale);

// Thread-safe record of what happened, in order, with a bounded wait for an entry.
class EventLog
{
public:
    void add(const QString &entry);
    QStringList entries() const;
    int count(const QString &entry) const;
    bool waitFor(const QString &entry, int timeoutMs = 10000);

private:
    mutable QMutex mutex;
    QWaitCondition changed;
    QStringList list;
};

// A port pair that records what the program sends and answers every parameter request with zeros,
// enough for discovery to take it for the keyboard.
class RecordingDevice
{
public:
    explicit RecordingDevice(const QString &name = QStringLiteral("Recorder"));
    ~RecordingDevice();
    QList<QByteArray> received() const;
    void clear();
    // While holding, parameter requests other than discovery's question get no answer until released.
    void setHolding(bool hold);
    void releaseHeld();

private:
    void answer(const QByteArray &request);

    std::shared_ptr<midi::VirtualPortPair> pair;
    mutable QMutex mutex;
    QList<QByteArray> messages;
    bool holding = false;
    QList<QByteArray> held;
};

// A command that logs "label:started", "label:step", "label:finished:<code>" and sends one
// parameter write per step unless aborted; it can fail at a given step or wait at its first step.
class ScriptedCommand : public SystemParameterCommand
{
    Q_OBJECT

public:
    ScriptedCommand(midi::DeviceHandler *device, const QString &label, EventLog &log, int steps = 1);

    int failAtStep = -1;                       // sets CommunicationError at this step
    CommandErrorCode::T failure = CommandErrorCode::CommunicationError;
    std::function<void()> atFirstStep;         // runs on the communication thread
    bool textResult = false;                   // result() is a QString
    bool sends = true;                         // false: steps send nothing
    std::function<void()> atCancel;            // runs first thing in cancel(), on the caller's thread
    bool logsDestruction = false;              // "label:destroyed" (the log must outlive the command)

    ~ScriptedCommand() override;

public slots:
    void cancel() override;

protected:
    void step() override;
    QVariant result() const override;

private:
    const QString label;
    EventLog &log;
    const int steps;
    int stepsDone = 0;
};

// Holds the communication thread inside a command until released.
class Gate
{
public:
    std::function<void()> hold();
    bool waitEntered(int timeoutMs = 10000) { return entered.tryAcquire(1, timeoutMs); }
    void release() { leave.release(); }

private:
    QSemaphore entered;
    QSemaphore leave;
};

}
