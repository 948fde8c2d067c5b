// A simulated keyboard attached to the in-process virtual MIDI bus as an unmapped port pair.
#pragma once

#include "Keyboard.h"

#include <QString>

#include <memory>

namespace qel::vkpr::midi {
class VirtualPortPair;
}

namespace qel::vkpr::sim {

class VirtualKeyboard
{
public:
    static constexpr const char *DefaultPortName = "Ferro USB MIDI";

    // A new keyboard of `model` ("Ferro-A1", …) plugged into the bus; null with a reason for an unknown model.
    static std::unique_ptr<VirtualKeyboard> create(const QString &model, const QString &portName = QString::fromLatin1(DefaultPortName),
                                                   QString *error = nullptr);
    // Plugs an existing keyboard in under portName.
    VirtualKeyboard(std::shared_ptr<Keyboard> keyboard, const QString &portName);
    // Unplugs it.
    ~VirtualKeyboard();
    VirtualKeyboard(const VirtualKeyboard &) = delete;
    VirtualKeyboard &operator=(const VirtualKeyboard &) = delete;

    Keyboard &keyboard() { return *kb; }
    std::shared_ptr<Keyboard> sharedKeyboard() const { return kb; }
    QString portName() const { return name; }

    // Removes the port pair from the bus (as a USB removal would) and adds it again; the memory stays.
    void unplug();
    void plug();
    bool isPlugged() const { return pair != nullptr; }
    // Makes the keyboard one that other programs reach too, as on an ALSA port: programs lock it
    // under `key` before they ask it anything. Kept across unplug() and plug().
    void setDeviceKey(const QString &key);

private:
    std::shared_ptr<Keyboard> kb;
    QString name;
    QString deviceKey;
    std::shared_ptr<midi::VirtualPortPair> pair;
};

}
