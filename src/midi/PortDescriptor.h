// What the program knows about one MIDI port, whatever backend enumerated it.
#pragma once

#include <QString>

namespace qel::vkpr::midi {

struct PortDescriptor
{
    // Backend-neutral port kinds; a backend sets those it can tell apart.
    enum TypeFlag : unsigned {
        MidiGeneric = 1u << 0,
        Hardware = 1u << 1,
        Software = 1u << 2,
        Synthesizer = 1u << 3,
        Application = 1u << 4,
    };

    QString backend;     // "alsa", "raw" or "virtual"
    QString address;     // how the backend finds the port again: "client:port", a file path, a bus name
    int id = -1;         // backend's numeric identity (ALSA: client << 8 | port), -1 when it has none
    QString name;        // port name shown to the user
    QString clientName;  // owning client or device, may be empty
    int client = -1;     // the device: ALSA client number (virtual bus: its device number), -1 when unknown
    int port = -1;       // port number within the client, -1 when unknown
    int card = -1;       // sound card number, -1 when the port belongs to no card
    unsigned typeFlags = 0;
    // A generic USB-MIDI device the system has no special driver for: the only ports discovery probes.
    bool unmapped = false;
    // The USB device the port belongs to, named as hot-plug notices name it ("usb#vid_…&pid_…#path");
    // empty when the port is not on a USB device or the backend cannot tell.
    QString usbDevice;
    // The device as every program on the machine names it (its lock's key, see KeyboardLock); empty for
    // a port only this process reaches, which needs no lock.
    QString deviceKey;

    bool isUnmapped() const { return unmapped; }
    bool isValid() const { return !backend.isEmpty() && !address.isEmpty(); }
};

}
