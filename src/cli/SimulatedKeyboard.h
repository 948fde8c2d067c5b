// The simulated keyboard behind --sim: plugged into the in-process MIDI bus, its memory kept in a folder.
#pragma once

#include <QString>

#include <memory>

namespace qel::vkpr::sim {
class VirtualKeyboard;
}

namespace qel::vkpr::cli {

class SimulatedKeyboard
{
public:
    // model: "Ferro-A1", "Ferro-B1", ...; dir (may be empty): memory loaded from and saved to it.
    // Throws CliError for an unknown model or an unreadable memory folder.
    SimulatedKeyboard(const QString &model, const QString &dir);
    ~SimulatedKeyboard();
    SimulatedKeyboard(const SimulatedKeyboard &) = delete;
    SimulatedKeyboard &operator=(const SimulatedKeyboard &) = delete;

    // Faults in the simulator's syntax (drop:out:ACK:2, ...); throws CliError for a malformed one.
    void addFaults(const QString &text);

private:
    std::unique_ptr<sim::VirtualKeyboard> keyboard;
};

}
