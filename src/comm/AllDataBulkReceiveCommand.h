// A backup: every area of the keyboard's whole user memory received into one byte array, each
// area preceded by a progress picture sent to the keyboard's display.
#pragma once

#include "comm/BulkReceiveCommand.h"

namespace qel::vkpr::comm {

class AllDataBulkReceiveCommand : public BulkReceiveCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(AllDataBulkReceiveCommand)

public:
    AllDataBulkReceiveCommand(midi::DeviceHandler *device, QIODevice *dataDevice, QObject *parent = nullptr);

    // The backup layout the keyboard must report (the profile's area sizes).
    void setAreaSizes(const QList<unsigned> &sizes) { areaSizes = sizes; }

protected:
    void begin() override;
    void finishCompleted() override;
};

}
