// A simulated keyboard attached to the in-process virtual MIDI bus.
#include "VirtualKeyboard.h"

#include "app/DeviceNotifyRegister.h"
#include "midi/backend/VirtualBus.h"
#include "midi/backend/VirtualPortPair.h"

namespace qel::vkpr::sim {

std::unique_ptr<VirtualKeyboard> VirtualKeyboard::create(const QString &model, const QString &portName, QString *error)
{
    std::shared_ptr<Keyboard> kb = Keyboard::create(model, error);
    if (!kb)
        return nullptr;
    return std::make_unique<VirtualKeyboard>(std::move(kb), portName);
}

VirtualKeyboard::VirtualKeyboard(std::shared_ptr<Keyboard> keyboard, const QString &portName)
    : kb(std::move(keyboard))
    , name(portName)
{
    plug();
}

VirtualKeyboard::~VirtualKeyboard()
{
    unplug();
}

void VirtualKeyboard::plug()
{
    if (pair)
        return;
    // The bus holds only weak references, so neither side keeps the other alive.
    const std::weak_ptr<Keyboard> weakKb = kb;
    pair = midi::VirtualBus::instance().addPortPair(name, true, [weakKb](const QByteArray &msg) {
        if (const auto k = weakKb.lock())
            k->handleMessage(msg);
    });
    // Like the real keyboard, the pair sits on a USB device with the keyboard's ids.
    pair->setUsbDevice(QStringLiteral("usb#%1#/devices/virtual/%2")
                           .arg(QLatin1String(etc::DeviceNotifyRegister::keyboardDevicePattern), name));
    pair->setDeviceKey(deviceKey);
    const std::weak_ptr<midi::VirtualPortPair> weakPair = pair;
    kb->setSender([weakPair](const QByteArray &msg, int delayMs) {
        if (const auto p = weakPair.lock())
            p->sendToHost(msg, delayMs);
    });
}

void VirtualKeyboard::setDeviceKey(const QString &key)
{
    deviceKey = key;
    if (pair)
        pair->setDeviceKey(key);
}

void VirtualKeyboard::unplug()
{
    if (!pair)
        return;
    kb->setSender(nullptr);
    // Removes only our own pair, even if another one has taken the name since.
    pair.reset();
}

}
