// The simulated keyboard behind --sim: plugged into the in-process MIDI bus, its memory kept in a folder.
#pragma once

#include <QString>

#include <memory>

namespace qel::vkpr::sim {
class VirtualKeyboard;
}
namespace qel::vkpr::etc {
class KeyboardLock;
}

namespace qel::vkpr::cli {

class SimulatedKeyboard
{
public:
    // model: "Ferro-A1", "Ferro-B1", ...; dir (may be empty): memory loaded from and saved to it, by
    // one program at a time (`wait`: until the other has finished). Throws CliError for an unknown
    // model, an unreadable memory folder or one in use.
    SimulatedKeyboard(const QString &model, const QString &dir, bool wait = false);
    ~SimulatedKeyboard();
    SimulatedKeyboard(const SimulatedKeyboard &) = delete;
    SimulatedKeyboard &operator=(const SimulatedKeyboard &) = delete;

    // Faults in the simulator's syntax (drop:out:ACK:2, ...); throws CliError for a malformed one.
    void addFaults(const QString &text);

private:
    // Declared first: released only after the keyboard has saved its memory for the last time.
    std::unique_ptr<etc::KeyboardLock> lock;
    std::unique_ptr<sim::VirtualKeyboard> keyboard;
};

}
