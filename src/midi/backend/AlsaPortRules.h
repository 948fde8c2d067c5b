// Sequencer facts the ALSA backend decides by, kept free of ALSA headers so they can be tested anywhere.
#pragma once

#include <QSet>
#include <QString>

namespace qel::vkpr::midi {

class AlsaPortRules
{
public:
    // Values of the sequencer API (checked against its headers where they are used).
    static constexpr unsigned TypeMidiGeneric = 1u << 1;
    static constexpr unsigned TypeHardware = 1u << 16;
    static constexpr unsigned TypeSoftware = 1u << 17;
    static constexpr unsigned TypeSynthesizer = 1u << 18;
    static constexpr unsigned TypeApplication = 1u << 20;
    static constexpr unsigned CapRead = 1u << 0;
    static constexpr unsigned CapWrite = 1u << 1;
    static constexpr unsigned CapSubsRead = 1u << 5;
    static constexpr unsigned CapSubsWrite = 1u << 6;
    static constexpr unsigned CapNoExport = 1u << 7;

    // A USB-MIDI class device shows its ports as generic hardware MIDI; "Midi Through", virtual MIDI
    // cards and applications are software. Our own clients are never candidates.
    static bool isUnmapped(unsigned portType, int client, const QSet<int> &ownClients);
    // Ports the program may subscribe to for reading / writing.
    static bool isReadable(unsigned capability);
    static bool isWritable(unsigned capability);
    // Channel and system common events break a SysEx in progress; real-time and announcements do not.
    static bool interruptsSysEx(int eventType);
    // The backend-neutral flags of a sequencer port type.
    static unsigned typeFlags(unsigned portType);
    // The USB device sound card `card` sits on, as hot-plug notices name it; empty when the card is
    // not a USB device (or has no number). `sysRoot` is where sysfs is mounted.
    static QString usbDeviceOfCard(int card, const QString &sysRoot = QStringLiteral("/sys"));
    // The lock key of an ALSA device: a sound card by its number and the USB path it sits on (the same
    // for the sequencer's ports and the card's raw device file), else the sequencer client.
    static QString deviceKey(int card, const QString &usbDevice, int client);
    // The card of a raw MIDI device file ("/dev/snd/midiC1D0" -> 1); -1 for any other path.
    static int cardOfRawDevice(const QString &path);
};

}
