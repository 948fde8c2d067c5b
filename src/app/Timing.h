// Every protocol time limit in one place, so tests can shrink them and run retry paths in milliseconds.
#pragma once

#include <atomic>

namespace qel::vkpr::etc {

struct Timing
{
    std::atomic<int> replyMs{4000};          // wait for a keyboard reply
    std::atomic<int> probeMs{500};           // discovery: wait per port pair
    std::atomic<int> pauseMs{100};           // pauses between exchanges
    std::atomic<int> reconnectDelayMs{4000}; // after the last USB arrival
    std::atomic<int> panelHideMs{500};       // progress panel hide delay
    std::atomic<int> idleSleepMs{5};         // communication thread idle sleep
    std::atomic<int> keepAliveMs{256};       // EXI interval while a transfer is suspended
    std::atomic<int> resumeMs{64};           // settle time after a suspended transfer resumes
    std::atomic<int> deleteFloorMs{5000};    // least reply limit of an area delete
    std::atomic<int> restorePauseMs{1000};   // a restore's pause after its first display image

    // The process-wide instance every component reads.
    static Timing &current();
    // Back to the defaults above.
    void reset();
    // Multiplies every limit by factor (at least 1 ms each); for tests.
    void scale(double factor);
};

}
