// Base of commands that read and write keyboard parameters with IPR/IPS messages of one category and kind.
#pragma once

#include "comm/AbstractCommand.h"
#include "midi/sysex/IPREncoder.h"
#include "midi/sysex/IPSEncoder.h"

#include <QList>

namespace qel::vkpr::comm {

class IndividualParameterCommand : public AbstractCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(IndividualParameterCommand)

public:
    IndividualParameterCommand(midi::DeviceHandler *device, int category, int kind, QObject *parent = nullptr);

    // The area that parameter messages address (0 for system parameters).
    void setParameterArea(int area);
    // Sends an IPS with one value at once; no reply is awaited and cancel is not looked at.
    void writeParameter(int number, int value);
    // Asks for count values from element offset and waits for the matching reply.
    // An empty list means failure (errorCode is then CommunicationError and the loop is stopped);
    // a refusal (RJC) from the keyboard while waiting fails the read as well: it answered one of
    // our writes, which the keyboard then did not carry out.
    QList<unsigned> readParameter(int count, int number, int offset);
    // Asks the parameter every keyboard answers (the discovery probe) and waits for the answer. The
    // keyboard answers in order, so by then it has taken every message sent before, and every reply
    // still on its way from an earlier, abandoned read has arrived and been passed over.
    bool awaitKeyboard();

protected:
    bool clearsInputAtStart() const override { return true; }
    // Called on everything after which the keyboard's selection is no longer known for sure: any
    // parameter write, a failed read.
    virtual void selectionMayHaveMoved() {}
    // Sees every message a parameter wait discards (stale ones before the request included), so a
    // transfer can notice a late refusal from the keyboard.
    virtual void skippedWhileWaiting(const QByteArray &msg);

    sysex::IPREncoder iprEncoder;
    sysex::IPSEncoder ipsEncoder;

private:
    QList<unsigned> request(const QByteArray &ipr);
    void failRead();
};

}
