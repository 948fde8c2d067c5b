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
    // An empty list means failure (errorCode is then CommunicationError and the loop is stopped).
    QList<unsigned> readParameter(int count, int number, int offset);

protected:
    bool clearsInputAtStart() const override { return true; }
    // Sees every message a parameter wait discards (stale ones before the request included), so a
    // transfer can notice a late refusal from the keyboard.
    virtual void skippedWhileWaiting(const QByteArray &msg);

    sysex::IPREncoder iprEncoder;
    sysex::IPSEncoder ipsEncoder;
};

}
