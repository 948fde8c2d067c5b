// Plays the keyboard's end of a MIDI cable given as a device file.
#include "RawMidiKeyboardPort.h"

#include "midi/SysExFramer.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

namespace qel::vkpr::sim {

RawMidiKeyboardPort::RawMidiKeyboardPort(std::shared_ptr<Keyboard> keyboard)
    : kb(std::move(keyboard))
{
}

RawMidiKeyboardPort::~RawMidiKeyboardPort()
{
    close();
}

bool RawMidiKeyboardPort::open(const QString &path, QString *error)
{
    // Closing first lets open be called again for a new path; close joins any running reader.
    close();
    // The descriptor is non-blocking, so reads and writes never stall; readLoop and writeAll wait
    // in poll instead.
    fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (isatty(fd)) {
        // A terminal's line discipline would rewrite bytes; MIDI needs them untouched.
        termios tio{};
        if (tcgetattr(fd, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(fd, TCSANOW, &tio);
        }
    }
    // The eventfd lets close wake the reader out of its poll, which has no timeout.
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        if (error)
            *error = QStringLiteral("eventfd: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
        fd = -1;
        return false;
    }
    // This must be reset before the thread starts, or a reopened port would leave the loop at
    // once.
    stopping = false;
    // The sender is created before the keyboard gets a callback that dereferences it.
    sender = std::make_unique<DelayedSender>([this](const QByteArray &bytes) { writeAll(bytes); });
    kb->setSender([this](const QByteArray &msg, int delayMs) { sender->post(msg, delayMs); });
    reader = std::thread([this] { readLoop(); });
    return true;
}

void RawMidiKeyboardPort::close()
{
    if (fd < 0)
        return;
    // The keyboard is detached first, so it posts nothing new while the sender is torn down.
    kb->setSender(nullptr);
    stopping = true;
    const uint64_t one = 1;
    if (::write(wakeFd, &one, sizeof one) < 0)
        ++errors;
    // Joining before closing the descriptors keeps the reader from polling or reading a closed fd.
    reader.join();
    sender.reset();
    ::close(wakeFd);
    ::close(fd);
    fd = wakeFd = -1;
}

void RawMidiKeyboardPort::readLoop()
{
    // Real-time bytes (clock, active sensing) may come between any two bytes; the framer skips them.
    midi::SysExFramer framer(4096);
    char buffer[1024];
    while (!stopping) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        // With no timeout, only device input or the wake event makes poll return.
        if (::poll(fds, 2, -1) < 0) {
            if (errno != EINTR)
                ++errors;
            continue;
        }
        // A wake event ends the loop even if device bytes are still waiting.
        if (fds[1].revents)
            break;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            // The other end went away (a pty closed, a gadget unbound): wait for it to come back.
            ++errors;
            pollfd wake{wakeFd, POLLIN, 0};
            ::poll(&wake, 1, 100);
            continue;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            // A read of zero bytes or one that would block just polls again; only other errors are
            // counted.
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                ++errors;
            continue;
        }
        // Complete SysEx messages are handed to the keyboard on this reader thread.
        for (const QByteArray &msg : framer.feed(buffer, int(n)))
            kb->handleMessage(msg);
    }
}

void RawMidiKeyboardPort::writeAll(const QByteArray &bytes)
{
    int done = 0;
    // Partial writes continue from done; once stopping is set, the rest is dropped.
    while (done < bytes.size() && !stopping) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += int(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            // When the non-blocking device is full, this waits up to 100 ms for room and then
            // retries.
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 100);
        } else {
            // Any other error, or a write that returns zero, drops the remaining bytes.
            ++errors;
            return;
        }
    }
}

}
