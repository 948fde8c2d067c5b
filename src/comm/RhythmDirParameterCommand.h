// Message builder for the directory parameters of rhythms (category 30), used to point the keyboard at an area.
#pragma once

#include "comm/IndividualParameterCommand.h"

namespace qel::vkpr::comm {

class RhythmDirParameterCommand : public IndividualParameterCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(RhythmDirParameterCommand)

public:
    static constexpr int Category = 30;

    explicit RhythmDirParameterCommand(midi::DeviceHandler *device, QObject *parent = nullptr);

protected:
    // Never queued: only its messages are used.
    void step() override { stop(); }
    QVariant result() const override { return {}; }
};

}
