/*
 * Keeps one process-wide set of limits in atomics that any thread may read; reset() must match the
 * header's initialisers, and scale() rounds each product and floors it at 1, e.g. 4000 × 0.01 → 40
 * and 5 × 0.01 → 1.
 */
#include "app/Timing.h"

#include <algorithm>
#include <cmath>

namespace qel::vkpr::etc {

Timing &Timing::current()
{
    static Timing timing;
    return timing;
}

void Timing::reset()
{
    replyMs = 4000;
    probeMs = 500;
    pauseMs = 100;
    reconnectDelayMs = 4000;
    panelHideMs = 500;
    idleSleepMs = 5;
    keepAliveMs = 256;
    resumeMs = 64;
    deleteFloorMs = 5000;
    restorePauseMs = 1000;
}

void Timing::scale(double factor)
{
    for (std::atomic<int> *v : {&replyMs, &probeMs, &pauseMs, &reconnectDelayMs, &panelHideMs, &idleSleepMs, &keepAliveMs, &resumeMs,
                                &deleteFloorMs, &restorePauseMs})
        *v = std::max(1, int(std::lround(*v * factor)));
}

}
