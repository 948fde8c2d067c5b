/*
 * Keeps one process-wide backend behind a mutex and builds the ALSA backend lazily on first
 * request. It also maps backend names to fresh instances.
 */
#include "midi/backend/MidiBackend.h"

#include "midi/backend/AlsaBackend.h"
#include "midi/backend/RawMidiBackend.h"
#include "midi/backend/VirtualBackend.h"

#include <mutex>

namespace qel::vkpr::midi {

namespace {
std::mutex currentMutex;
std::shared_ptr<MidiBackend> currentBackend;
}

std::shared_ptr<MidiBackend> MidiBackend::current()
{
    std::lock_guard<std::mutex> lock(currentMutex);
    // After setCurrent(nullptr), the next call builds a new AlsaBackend.
    if (!currentBackend)
        currentBackend = std::make_shared<AlsaBackend>();
    // The caller gets its own shared_ptr, so a backend replaced by setCurrent lives on while
    // anyone still holds it.
    return currentBackend;
}

void MidiBackend::setCurrent(std::shared_ptr<MidiBackend> backend)
{
    std::lock_guard<std::mutex> lock(currentMutex);
    currentBackend = std::move(backend);
}

std::shared_ptr<MidiBackend> MidiBackend::create(const QString &name)
{
    if (name == QLatin1String("alsa"))
        return std::make_shared<AlsaBackend>();
    if (name == QLatin1String("virtual"))
        return std::make_shared<VirtualBackend>();
    // "raw:" alone yields null; "raw:/dev/midi" opens path "/dev/midi".
    if (name.startsWith(QLatin1String("raw:")) && name.size() > 4)
        return std::make_shared<RawMidiBackend>(name.mid(4));
    return nullptr;
}

}
