// Cancel and suspend flags of a conversion.
#include "audio/ConversionControl.h"
#include "audio/ConversionResult.h"
#include "audio/WaveFormat.h"

#include <QThread>

namespace qel::vkpr::audio {

ConversionResult::T ConversionResult::fromReadResult(int readResult)
{
    // Accepted becomes Converted, which a caller takes as the go-ahead; any code other than
    // Accepted or CannotOpen counts as NotReadable.
    switch (readResult) {
    case WaveFormat::Accepted:
        return Converted;
    case WaveFormat::CannotOpen:
        return CannotOpenInput;
    default:
        return NotReadable;
    }
}

void ConversionControl::setSources(Source cancel, Source suspend)
{
    cancelSource = std::move(cancel);
    suspendSource = std::move(suspend);
}

bool ConversionControl::isCancelRequested() const
{
    // Either this object's own flag or the owning command's source; an unset source counts as
    // false.
    return cancelRequested || (cancelSource && cancelSource());
}

bool ConversionControl::isSuspended() const
{
    return suspended || (suspendSource && suspendSource());
}

bool ConversionControl::waitWhileSuspendedThenCancelled() const
{
    constexpr int SuspendPollMs = 100;
    // A cancel ends the wait even while still suspended, at most one 100 ms sleep later.
    while (isSuspended() && !isCancelRequested())
        QThread::msleep(SuspendPollMs);
    return isCancelRequested();
}

}
