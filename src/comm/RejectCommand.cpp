// Rejection that closes an abandoned EXI series; the keyboard answers nothing.
#include "comm/RejectCommand.h"

#include "app/Timing.h"
#include "midi/DeviceHandler.h"
#include "midi/sysex/EXIEncoder.h"
#include "midi/sysex/RJCEncoder.h"

#include <QThread>

namespace qel::vkpr::comm {

RejectCommand::RejectCommand(midi::DeviceHandler *device, int category, int area, QObject *parent)
    : BulkDumpCommand(device, category, area, nullptr, parent)
{
}

// Nothing is awaited: EXI goes out, then the pause read from the current timing, then RJC with
// Delete for this category and area, and stop() ends the command at once.
void RejectCommand::step()
{
    device->send(encoded(sysex::EXIEncoder()));
    QThread::msleep(unsigned(etc::Timing::current().pauseMs.load()));
    device->send(encoded(sysex::RJCEncoder(category, BulkBlock::Delete, quint16(area))));
    stop();
}

}
