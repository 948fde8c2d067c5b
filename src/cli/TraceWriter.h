// --trace: every SysEx message sent and received as one line on stderr, worded as the window's MIDI log.
#pragma once

#include "midi/backend/SysExTap.h"

#include <mutex>

namespace qel::vkpr::cli {

class TraceWriter : public midi::SysExTap
{
public:
    void tapped(Direction direction, const QByteArray &message) override;

private:
    std::mutex writeMutex;
};

}
