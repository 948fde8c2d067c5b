// Cancel and suspend flags a long conversion polls at its progress points.
#pragma once

#include <atomic>
#include <functional>

namespace qel::vkpr::audio {

class ConversionControl
{
public:
    // Another object's flags (the owning command's) that count as well as this one's own.
    using Source = std::function<bool()>;

    void cancel() { cancelRequested = true; }
    void setSuspended(bool s) { suspended = s; }
    void setSources(Source cancelSource, Source suspendSource);

    bool isCancelRequested() const;
    bool isSuspended() const;
    // Sleeps in 100 ms steps while suspended; then whether cancel was requested.
    bool waitWhileSuspendedThenCancelled() const;

private:
    std::atomic<bool> cancelRequested{false};
    std::atomic<bool> suspended{false};
    Source cancelSource;
    Source suspendSource;
};

}
