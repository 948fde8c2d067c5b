// Fixtures of the command engine tests.
#include "comm_helper.h"

#include "app/Timing.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBus.h"
#include "midi/sysex/BitCodec.h"
#include "midi/sysex/PsGetParameterAttrib.h"

#include <QDeadlineTimer>
#include <QMutexLocker>

namespace qel::vkpr::comm::test {

void useVirtualBus(double timingScale)
{
    // Resets before scaling, so the factor multiplies the default limits.
    etc::Timing::current().reset();
    etc::Timing::current().scale(timingScale);
    midi::VirtualBus::instance().clear();
    midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
}

void EventLog::add(const QString &entry)
{
    QMutexLocker lock(&mutex);
    list << entry;
    // Wakes every waiter, since each one waits for a different entry.
    changed.wakeAll();
}

QStringList EventLog::entries() const
{
    QMutexLocker lock(&mutex);
    return list;
}

int EventLog::count(const QString &entry) const
{
    QMutexLocker lock(&mutex);
    return list.count(entry);
}

bool EventLog::waitFor(const QString &entry, int timeoutMs)
{
    // The deadline is fixed before taking the lock, so time spent waiting for the mutex counts
    // against the limit.
    QDeadlineTimer deadline(timeoutMs);
    QMutexLocker lock(&mutex);
    // Loops because any added entry wakes this wait, not only the one sought.
    while (!list.contains(entry)) {
        if (!changed.wait(&mutex, deadline))
            return list.contains(entry);
    }
    return true;
}

RecordingDevice::RecordingDevice(const QString &name)
{
    // Called with each message the program sends to this port. It records the message and, while
    // holding, keeps back any request except the probe.
    pair = midi::VirtualBus::instance().addPortPair(name, true, [this](const QByteArray &msg) {
        bool answerNow = true;
        {
            QMutexLocker lock(&mutex);
            messages << msg;
            // Parameter 182 is discovery's question, answered even while holding.
            const bool probe = msg.size() == 25 && quint8(msg[18]) == (182 & 0x7F) && quint8(msg[19]) == (182 >> 7);
            if (holding && !probe) {
                held << msg;
                answerNow = false;
            }
        }
        // Answers outside the lock, so sending to the host never happens with the mutex held.
        if (answerNow)
            answer(msg);
    });
}

void RecordingDevice::answer(const QByteArray &msg)
{
    // An IPR is 25 bytes of header and F7; answer it with zeros of the parameter's width.
    if (msg.size() == 25 && quint8(msg[5]) == 0x00) {
        const int category = quint8(msg[6]);
        const int id = quint8(msg[18]) | (quint8(msg[19]) << 7);
        // The count field holds one less than the value count: bytes 22 and 23 of 0 and 0 mean one
        // value.
        const int count = (quint8(msg[22]) | (quint8(msg[23]) << 7)) + 1;
        const int width = sysex::PsGetParameterAttrib(category, id).bitWidth;
        QByteArray reply = msg.left(24);
        reply[5] = 0x01;
        // The reply copies the 24 header bytes with byte 5 set to 1, then appends zeros of the
        // parameter's byte width times the count, then F7.
        reply.append(QByteArray(int(sysex::bit2byteLength(unsigned(width))) * count, '\0'));
        reply.append(char(0xF7));
        pair->sendToHost(reply);
    }
}

void RecordingDevice::setHolding(bool hold)
{
    QMutexLocker lock(&mutex);
    holding = hold;
}

void RecordingDevice::releaseHeld()
{
    QList<QByteArray> requests;
    {
        QMutexLocker lock(&mutex);
        // Takes the held list under the lock, then answers outside it, as the port callback does.
        requests.swap(held);
    }
    for (const QByteArray &request : requests)
        answer(request);
}

RecordingDevice::~RecordingDevice()
{
    midi::VirtualBus::instance().removePortPair(pair->name());
}

QList<QByteArray> RecordingDevice::received() const
{
    QMutexLocker lock(&mutex);
    return messages;
}

void RecordingDevice::clear()
{
    QMutexLocker lock(&mutex);
    messages.clear();
}

ScriptedCommand::ScriptedCommand(midi::DeviceHandler *device, const QString &label, EventLog &log, int steps)
    : SystemParameterCommand(device)
    , label(label)
    , log(log)
    , steps(steps)
{
    // A direct connection logs the start on the emitting thread, at the moment of emission.
    connect(this, &AbstractCommand::started, this, [this] { this->log.add(this->label + QStringLiteral(":started")); },
            Qt::DirectConnection);
}

ScriptedCommand::~ScriptedCommand()
{
    if (logsDestruction)
        log.add(label + QStringLiteral(":destroyed"));
}

void ScriptedCommand::cancel()
{
    // Copies first: the point of the hook is to show whether the object outlives this call.
    EventLog &events = log;
    const QString name = label;
    if (atCancel)
        atCancel();
    // The base class does the actual cancelling; the entry is logged only after it returns.
    AbstractCommand::cancel();
    events.add(name + QStringLiteral(":cancelled"));
}

void ScriptedCommand::step()
{
    // Runs before the abort check, so a Gate can keep the thread in the first step while the test
    // cancels.
    if (stepsDone == 0 && atFirstStep)
        atFirstStep();
    if (isAborted()) {
        stop();
        return;
    }
    log.add(label + QStringLiteral(":step"));
    ++stepsDone;
    // Checked after counting, so failAtStep 1 fails the first step before anything is sent.
    if (stepsDone == failAtStep) {
        errorCode = failure;
        stop();
        return;
    }
    // Writes the running step count. With steps 3, it writes 1, 2 and 3, then stops.
    if (sends)
        writeParameter(SelectArea, stepsDone);
    if (stepsDone >= steps)
        stop();
}

QVariant ScriptedCommand::result() const
{
    // Logs the error code as a number, giving entries such as "label:finished:0".
    log.add(label + QStringLiteral(":finished:") + QString::number(int(errorCode.load())));
    if (textResult)
        return QVariant(label);
    BulkSendCommandResult r;
    r.error = errorCode;
    return QVariant::fromValue(r);
}

std::function<void()> Gate::hold()
{
    // Signals arrival, then waits at most 10 s for release(), so a missing release delays the
    // thread but never blocks it for good.
    return [this] {
        entered.release();
        leave.tryAcquire(1, 10000);
    };
}

}
