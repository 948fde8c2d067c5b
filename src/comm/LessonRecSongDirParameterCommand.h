// Message builder for the directory parameters of lesson recorder songs (category 38), used to point the keyboard at an area.
#pragma once

#include "comm/IndividualParameterCommand.h"

namespace qel::vkpr::comm {

class LessonRecSongDirParameterCommand : public IndividualParameterCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(LessonRecSongDirParameterCommand)

public:
    static constexpr int Category = 38;

    explicit LessonRecSongDirParameterCommand(midi::DeviceHandler *device, QObject *parent = nullptr);

protected:
    // Never queued: only its messages are used.
    void step() override { stop(); }
    QVariant result() const override { return {}; }
};

}
