// The demo's simulated Ferro-B1 on the virtual bus, its memory kept in a folder between runs.
#pragma once

#include <QString>

#include <memory>

namespace qel::vkpr::sim {
class VirtualKeyboard;
}
namespace qel::vkpr::etc {
class KeyboardLock;
}

namespace qel::vkpr::demo {

class DemoKeyboard
{
public:
    static constexpr const char *Model = "Ferro-B1";
    // A set list of some of the sample files, for the package pages.
    static constexpr const char *SamplePackage = "Sample Gig.PK7";

    // Plugs the keyboard into the virtual bus and makes that bus the program's MIDI backend. The
    // memory comes from folder/keyboard, or, on the first start, from a few sample areas.
    explicit DemoKeyboard(const QString &folder);
    ~DemoKeyboard();
    DemoKeyboard(const DemoKeyboard &) = delete;
    DemoKeyboard &operator=(const DemoKeyboard &) = delete;

    bool isReady() const { return keyboard != nullptr; }
    // Why the keyboard could not be set up or its memory not be read or kept.
    QString error() const { return problem; }

    // Sample user data files for the computer side, and a package of some of them, written once
    // into an empty folder.
    static void fillUserDataFolder(const QString &folder);

private:
    void fillMemory();

    // Declared first: released only after the keyboard has saved its memory for the last time.
    std::unique_ptr<etc::KeyboardLock> lock;
    std::unique_ptr<sim::VirtualKeyboard> keyboard;
    QString problem;
};

}
