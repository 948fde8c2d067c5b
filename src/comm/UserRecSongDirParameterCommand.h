// Message builder for the directory parameters of multi-track recorder songs (category 37), used to point the keyboard at an area.
#pragma once

#include "comm/IndividualParameterCommand.h"

namespace qel::vkpr::comm {

class UserRecSongDirParameterCommand : public IndividualParameterCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(UserRecSongDirParameterCommand)

public:
    static constexpr int Category = 37;

    explicit UserRecSongDirParameterCommand(midi::DeviceHandler *device, QObject *parent = nullptr);

protected:
    // Never queued: only its messages are used.
    void step() override { stop(); }
    QVariant result() const override { return {}; }
};

}
