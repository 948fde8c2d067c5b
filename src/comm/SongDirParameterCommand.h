// Message builder for the directory parameters of songs (category 36), used to point the keyboard at an area.
#pragma once

#include "comm/IndividualParameterCommand.h"

namespace qel::vkpr::comm {

class SongDirParameterCommand : public IndividualParameterCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(SongDirParameterCommand)

public:
    static constexpr int Category = 36;

    explicit SongDirParameterCommand(midi::DeviceHandler *device, QObject *parent = nullptr);

protected:
    // Never queued: only its messages are used.
    void step() override { stop(); }
    QVariant result() const override { return {}; }
};

}
