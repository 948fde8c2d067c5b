/*
 * Pure decision helpers for the ALSA backend, with no ALSA calls: they filter sequencer ports by
 * type and capability bits, say which event types break a SysEx, and map type bits to
 * PortDescriptor flags. They also build the lock identity of a device. usbDeviceOfCard walks sysfs
 * from a card to its USB device. deviceKey joins the card number and that USB path into the key.
 * cardOfRawDevice recovers the card from a raw device file, so the sequencer route and the raw
 * route can reach the same key.
 */
#include "midi/backend/AlsaPortRules.h"

#include "app/DeviceNotifyRegister.h"
#include "midi/PortDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qel::vkpr::midi {

bool AlsaPortRules::isUnmapped(unsigned portType, int client, const QSet<int> &ownClients)
{
    const unsigned wanted = TypeMidiGeneric | TypeHardware;
    // Both bits must be set: a type of 0x10002 from a foreign client passes, while a software port
    // of 0x20002 lacks TypeHardware and fails.
    return (portType & wanted) == wanted && !ownClients.contains(client);
}

bool AlsaPortRules::isReadable(unsigned capability)
{
    const unsigned wanted = CapRead | CapSubsRead;
    // Subscribing needs the plain and the subscription bit together, and NoExport vetoes even
    // that: 0x21 passes, 0xA1 fails.
    return (capability & wanted) == wanted && !(capability & CapNoExport);
}

bool AlsaPortRules::isWritable(unsigned capability)
{
    const unsigned wanted = CapWrite | CapSubsWrite;
    return (capability & wanted) == wanted && !(capability & CapNoExport);
}

bool AlsaPortRules::interruptsSysEx(int eventType)
{
    // 5…24: notes, controllers, program and pressure changes, song position/select, quarter frame,
    // time and key signature; 40: tune request.
    return (eventType >= 5 && eventType <= 24) || eventType == 40;
}

unsigned AlsaPortRules::typeFlags(unsigned portType)
{
    // Each sequencer bit maps on its own and unlisted bits are dropped, so 0x10002 becomes
    // MidiGeneric | Hardware.
    unsigned flags = 0;
    if (portType & TypeMidiGeneric)
        flags |= PortDescriptor::MidiGeneric;
    if (portType & TypeHardware)
        flags |= PortDescriptor::Hardware;
    if (portType & TypeSoftware)
        flags |= PortDescriptor::Software;
    if (portType & TypeSynthesizer)
        flags |= PortDescriptor::Synthesizer;
    if (portType & TypeApplication)
        flags |= PortDescriptor::Application;
    return flags;
}

QString AlsaPortRules::usbDeviceOfCard(int card, const QString &sysRoot)
{
    if (card < 0)
        return QString();
    auto readHex = [](const QString &path, bool *ok) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return *ok = false, 0u;
        return file.readAll().trimmed().toUInt(ok, 16);
    };
    // The card's device is a USB interface; the USB device holding the ids is a level or two above it.
    const QString root = QFileInfo(sysRoot).canonicalFilePath();
    QString dir = QFileInfo(QStringLiteral("%1/class/sound/card%2/device").arg(sysRoot).arg(card)).canonicalFilePath();
    // At most three directories are tried: the card's device and two parents. Each step takes the
    // parent path, and the walk stops early if canonicalisation gave an empty path or the sysfs
    // root is reached.
    for (int level = 0; level < 3 && !dir.isEmpty() && dir != root; ++level, dir = QFileInfo(dir).path()) {
        bool vendorOk = false, productOk = false;
        const unsigned vendor = readHex(dir + QStringLiteral("/idVendor"), &vendorOk);
        const unsigned product = readHex(dir + QStringLiteral("/idProduct"), &productOk);
        if (vendorOk && productOk) {
            // The path is made relative to the mounted sysfs, e.g. "/sys/devices/x/1-2" becomes
            // "/devices/x/1-2", so a test root elsewhere gives the same names.
            const QString path = dir.startsWith(root) ? dir.mid(root.size()) : dir;
            // The ids are lowercase hex without padding: vendor 0x1a2b and product 0x3c give
            // "1a2b/3c/0".
            return etc::DeviceNotifyRegister::interfaceName(QStringLiteral("%1/%2/0").arg(vendor, 0, 16).arg(product, 0, 16), path);
        }
    }
    return QString();
}

QString AlsaPortRules::deviceKey(int card, const QString &usbDevice, int client)
{
    // The two-argument arg() substitutes in one pass, so a '%' inside usbDevice is not expanded
    // again. Card 1 with an empty USB path gives "alsa-card:1:".
    if (card >= 0)
        return QStringLiteral("alsa-card:%1:%2").arg(QString::number(card), usbDevice);
    return QStringLiteral("alsa-client:%1").arg(client);
}

int AlsaPortRules::cardOfRawDevice(const QString &path)
{
    static const QRegularExpression rawDevice(QStringLiteral("^/dev/snd/midiC(\\d+)D\\d+$"));
    const QRegularExpressionMatch match = rawDevice.match(path);
    // Anchors reject any prefix or suffix, so "/dev/snd/midiC1D0x" and "/dev/midi" both give -1.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

}
