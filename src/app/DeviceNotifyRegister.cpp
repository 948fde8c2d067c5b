// USB arrival and removal notices (a udev monitor on the event loop) and the keyboard test.
#include "app/DeviceNotifyRegister.h"

#include <QDebug>
#include <QSocketNotifier>
#include <QStringList>

#include <libudev.h>

namespace qel::vkpr::etc {

// Vendor 0x1209, product 0x7D07.
const char *const DeviceNotifyRegister::keyboardDevicePattern = "vid_1209&pid_7d07";

// Each failed step returns with registered still false; whatever context or monitor was already
// made is released by the destructor.
DeviceNotifyRegister::DeviceNotifyRegister(QObject *parent)
    : QObject(parent)
{
    context = udev_new();
    if (!context)
        return;
    monitor = udev_monitor_new_from_netlink(context, "udev");
    if (!monitor)
        return;
    // Whole USB devices only: their interfaces would report every plug several times.
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0
        || udev_monitor_enable_receiving(monitor) < 0)
        return;
    const int fd = udev_monitor_get_fd(monitor);
    if (fd < 0)
        return;
    // The notifier fires when the monitor's socket has data, running readEvent on this object's
    // thread.
    notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &DeviceNotifyRegister::readEvent);
    registered = true;
}

DeviceNotifyRegister::~DeviceNotifyRegister()
{
    // The notifier is removed before the monitor that owns its socket is released.
    unregister();
    if (monitor)
        udev_monitor_unref(monitor);
    if (context)
        udev_unref(context);
}

void DeviceNotifyRegister::unregister()
{
    if (!registered)
        return;
    qDebug();
    registered = false;
    // Only the notifier goes; the monitor and context stay until destruction, and the flag makes a
    // second call do nothing.
    delete notifier;
    notifier = nullptr;
}

bool DeviceNotifyRegister::isKeyboardDevice(const QString &interfaceName)
{
    return interfaceName.contains(QLatin1String(keyboardDevicePattern), Qt::CaseInsensitive);
}

QString DeviceNotifyRegister::interfaceName(const QString &product, const QString &devicePath)
{
    // PRODUCT "1209/7d07/100" splits into hex vendor 1209 and product 7d07; the third part is not
    // used.
    const QStringList parts = product.split(QLatin1Char('/'));
    if (parts.size() < 2)
        return QString();
    bool vendorOk = false, productOk = false;
    const uint vendor = parts.at(0).toUInt(&vendorOk, 16);
    const uint productId = parts.at(1).toUInt(&productOk, 16);
    if (!vendorOk || !productOk || vendor > 0xFFFF || productId > 0xFFFF)
        return QString();
    // Both ids are padded to four lower-case hex digits, so "1209/7d07/100" gives
    // "usb#vid_1209&pid_7d07#" plus the path, which isKeyboardDevice matches.
    return QStringLiteral("usb#vid_%1&pid_%2#%3")
        .arg(vendor, 4, 16, QLatin1Char('0'))
        .arg(productId, 4, 16, QLatin1Char('0'))
        .arg(devicePath);
}

void DeviceNotifyRegister::readEvent()
{
    // One device is taken per readable notification.
    udev_device *device = udev_monitor_receive_device(monitor);
    if (!device)
        return;
    const QString action = QString::fromLatin1(udev_device_get_action(device));
    // PRODUCT comes with the event itself, so it is there on removal when the attributes are gone.
    const QString product = QString::fromLatin1(udev_device_get_property_value(device, "PRODUCT"));
    const QString path = QString::fromLatin1(udev_device_get_devpath(device));
    // The strings are copied into QStrings before unref, since the pointers the getters return
    // belong to the device.
    udev_device_unref(device);

    const QString name = interfaceName(product, path);
    // Events without a well-formed PRODUCT are dropped.
    if (name.isEmpty())
        return;
    // Only "add" and "remove" are reported; other actions such as "bind" or "change" are ignored.
    if (action == QLatin1String("add"))
        emit deviceChanged(DeviceArrival, name);
    else if (action == QLatin1String("remove"))
        emit deviceChanged(DeviceRemoveComplete, name);
}

}
