// Abandons a series of sends that each ended with EXI: EXI, a pause, then RJC naming the last block.
#pragma once

#include "comm/BulkDumpCommand.h"

namespace qel::vkpr::comm {

class RejectCommand : public BulkDumpCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(RejectCommand)

public:
    RejectCommand(midi::DeviceHandler *device, int category, int area, QObject *parent = nullptr);

protected:
    void step() override;
    QVariant result() const override { return {}; }
};

}
