// Reads one area's listing: occupied flag, name and size.
#pragma once

#include "comm/AreaData.h"
#include "comm/SystemParameterCommand.h"

namespace qel::vkpr::comm {

class AreaDataCommand : public SystemParameterCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(AreaDataCommand)

public:
    // area is the keyboard's area index.
    AreaDataCommand(midi::DeviceHandler *device, int category, int area, QObject *parent = nullptr);

protected:
    void step() override;
    QVariant result() const override { return QVariant::fromValue(data); }

private:
    const int category;
    const int area;
    AreaData data;
};

}
