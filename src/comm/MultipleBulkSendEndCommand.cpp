// End of an EXI series; the keyboard answers nothing.
#include "comm/MultipleBulkSendEndCommand.h"

#include "app/Timing.h"
#include "midi/DeviceHandler.h"
#include "midi/sysex/EBSEncoder.h"
#include "midi/sysex/EXIEncoder.h"

#include <QThread>

namespace qel::vkpr::comm {

MultipleBulkSendEndCommand::MultipleBulkSendEndCommand(midi::DeviceHandler *device, int category, int area,
                                                       QObject *parent)
    : BulkDumpCommand(device, category, area, nullptr, parent)
{
}

// Sends EXI, waits the current pause from Timing, then sends EBS with the Delete block for this
// category and area; no reply is read.
void MultipleBulkSendEndCommand::step()
{
    device->send(encoded(sysex::EXIEncoder()));
    QThread::msleep(unsigned(etc::Timing::current().pauseMs.load()));
    // The area is narrowed to 16 bits for the encoder.
    device->send(encoded(sysex::EBSEncoder(category, BulkBlock::Delete, quint16(area))));
    stop();
}

}
