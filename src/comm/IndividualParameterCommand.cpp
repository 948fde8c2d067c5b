// Parameter writes and the request/reply wait.
#include "comm/IndividualParameterCommand.h"

#include "midi/DeviceHandler.h"
#include "midi/DeviceSearcher.h"
#include "midi/sysex/IPSDecoder.h"
#include "midi/sysex/MessageType.h"
#include "midi/sysex/msg_error.h"

#include <QElapsedTimer>
#include <QThread>

namespace qel::vkpr::comm {

namespace {
bool isRefusal(const QByteArray &msg)
{
    return msg.size() > 5 && quint8(msg.at(5)) == sysex::MessageType::RJC;
}
}

IndividualParameterCommand::IndividualParameterCommand(midi::DeviceHandler *device, int category, int kind,
                                                       QObject *parent)
    : AbstractCommand(device, parent)
    , iprEncoder(category, kind)
    , ipsEncoder(category, kind)
{
}

void IndividualParameterCommand::setParameterArea(int area)
{
    iprEncoder.setArea(area);
    ipsEncoder.setArea(area);
}

void IndividualParameterCommand::writeParameter(int number, int value)
{
    ipsEncoder.setId(number);
    ipsEncoder.setOffset(0);
    ipsEncoder.setValue(value);
    QByteArray msg;
    ipsEncoder.encode(msg);
    selectionMayHaveMoved();
    device->send(msg);
}

void IndividualParameterCommand::skippedWhileWaiting(const QByteArray &) {}

QList<unsigned> IndividualParameterCommand::readParameter(int count, int number, int offset)
{
    iprEncoder.setId(number);
    iprEncoder.setOffset(offset);
    iprEncoder.setLength(count - 1);
    QByteArray ipr;
    iprEncoder.encode(ipr);
    return request(ipr);
}

bool IndividualParameterCommand::awaitKeyboard()
{
    return request(midi::DeviceSearcher::probeMessage()).size() == 1;
}

void IndividualParameterCommand::failRead()
{
    selectionMayHaveMoved();
    errorCode = CommandErrorCode::CommunicationError;
    stop();
}

QList<unsigned> IndividualParameterCommand::request(const QByteArray &ipr)
{
    bool refused = false;
    // Stale messages must not be taken for the answer; a refusal among them still counts: it
    // answered a write of this command that went out before the request.
    for (QByteArray stale = device->takeReceived(); !stale.isEmpty(); stale = device->takeReceived()) {
        skippedWhileWaiting(stale);
        refused = refused || isRefusal(stale);
    }
    if (refused) {
        failRead();
        return {};
    }
    device->send(ipr);
    QElapsedTimer clock;
    clock.start();
    sysex::IPSDecoder decoder;
    decoder.setRequest(ipr);

    const qint64 limit = replyTimeoutMs;
    for (;;) {
        const QByteArray msg = device->takeReceived();
        if (!msg.isEmpty()) {
            try {
                decoder.decode(msg);
                QList<unsigned> values;
                for (int v : decoder.values())
                    values.append(unsigned(v));
                return values;
            } catch (const sysex::msg_error &e) {
                skippedWhileWaiting(msg);
                if (isRefusal(msg)) {
                    failRead();
                    return {};
                }
                // Code 1: another message or not our reply; anything else spoils the exchange.
                if (e.code != sysex::msg_error::Malformed)
                    failRead();
            }
            continue;
        }
        const qint64 elapsed = clock.elapsed();
        if (elapsed > limit) {
            failRead();
            return {};
        }
        // Sleep on the input queue until push() wakes us or the limit passes. Without an input
        // port there is nothing to wake us: pause briefly instead of spinning.
        if (!device->waitForReceived(int(limit - elapsed + 1)) && clock.elapsed() <= limit)
            QThread::msleep(1);
    }
}

}
