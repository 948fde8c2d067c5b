// USB arrival and removal notices (a udev monitor on the event loop) and the keyboard test.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;
struct udev;
struct udev_monitor;

namespace qel::vkpr::etc {

class DeviceNotifyRegister : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(DeviceNotifyRegister)

public:
    enum Change { DeviceArrival, DeviceRemoveComplete };
    Q_ENUM(Change)

    // The keyboard's USB vendor and product ids in the form device interface names carry.
    static const char *const keyboardDevicePattern;

    // Starts listening for USB devices coming and going; without udev (no /run/udev, a container)
    // nothing is registered and the program relies on the Reload button.
    explicit DeviceNotifyRegister(QObject *parent = nullptr);
    ~DeviceNotifyRegister() override;

    bool isRegistered() const { return registered; }
    void unregister();

    // True when the interface name holds the keyboard's pattern, in any case.
    static bool isKeyboardDevice(const QString &interfaceName);
    // The interface name of a USB device from its udev PRODUCT value ("vvvv/pppp/bcd", hex without
    // leading zeros) and device path: "usb#vid_vvvv&pid_pppp#devpath"; empty when PRODUCT is malformed.
    static QString interfaceName(const QString &product, const QString &devicePath);

signals:
    // Every USB device event, keyboard or not; the window applies the keyboard test.
    void deviceChanged(qel::vkpr::etc::DeviceNotifyRegister::Change change, const QString &interfaceName);

private:
    void readEvent();

    bool registered = false;
    struct udev *context = nullptr;
    struct udev_monitor *monitor = nullptr;
    QSocketNotifier *notifier = nullptr;
};

}
