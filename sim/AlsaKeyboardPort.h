// The simulated keyboard as an ALSA sequencer client with one duplex hardware-typed MIDI port.
#pragma once

#include "DelayedSender.h"
#include "Keyboard.h"

#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct _snd_seq;

namespace qel::vkpr::sim {

class AlsaKeyboardPort
{
public:
    explicit AlsaKeyboardPort(std::shared_ptr<Keyboard> keyboard);
    ~AlsaKeyboardPort();
    AlsaKeyboardPort(const AlsaKeyboardPort &) = delete;
    AlsaKeyboardPort &operator=(const AlsaKeyboardPort &) = delete;

    // The port's type is MIDI_GENERIC|HARDWARE|PORT, as a USB-MIDI keyboard's port is.
    bool open(const QString &clientName, const QString &portName, QString *error);
    void close();
    int client() const { return clientId; }
    int port() const { return portId; }

private:
    void readLoop();
    void send(const QByteArray &msg);

    std::shared_ptr<Keyboard> kb;
    _snd_seq *seq = nullptr;
    int clientId = -1;
    int portId = -1;
    int wakeFd = -1;
    std::mutex seqLock;  // one sequencer handle, used by the reader and the sender
    std::atomic<bool> stopping{false};
    std::thread reader;
    std::unique_ptr<DelayedSender> sender;
};

}
