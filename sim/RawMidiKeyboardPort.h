// Plays the keyboard's end of a MIDI cable given as a device file (raw MIDI bytes, e.g. a USB gadget's port).
#pragma once

#include "DelayedSender.h"
#include "Keyboard.h"

#include <QString>

#include <atomic>
#include <memory>
#include <thread>

namespace qel::vkpr::sim {

class RawMidiKeyboardPort
{
public:
    explicit RawMidiKeyboardPort(std::shared_ptr<Keyboard> keyboard);
    ~RawMidiKeyboardPort();
    RawMidiKeyboardPort(const RawMidiKeyboardPort &) = delete;
    RawMidiKeyboardPort &operator=(const RawMidiKeyboardPort &) = delete;

    bool open(const QString &path, QString *error);
    void close();
    // Read or write errors so far (the device went away, for instance).
    int errorCount() const { return errors; }

private:
    void readLoop();
    void writeAll(const QByteArray &bytes);

    std::shared_ptr<Keyboard> kb;
    int fd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<int> errors{0};
    std::thread reader;
    std::unique_ptr<DelayedSender> sender;
};

}
