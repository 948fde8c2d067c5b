/*
 * Exposes one device file as a single input and a single output port. An input opens the file
 * read-only together with an eventfd, and a thread polls both, passing bytes through a SysExFramer
 * to the sink. close() signals the eventfd, joins the thread and only then closes the descriptors.
 * Output writes each message whole, waiting up to WriteTimeoutMs whenever the device is full.
 * descriptor() takes the lock key from the card number when the resolved path is an ALSA raw
 * device, and from the path otherwise.
 */
#include "midi/backend/RawMidiBackend.h"

#include "app/KeyboardLock.h"
#include "midi/SysExFramer.h"
#include "midi/backend/AlsaPortRules.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

namespace qel::vkpr::midi {

namespace {

int openDevice(const QString &path, int mode)
{
    const QByteArray native = QFile::encodeName(path);
    // Non-blocking mode makes reads and writes return EAGAIN rather than stall; the reader relies
    // on poll and the writer on its EAGAIN branch. O_NOCTTY keeps a terminal from becoming the
    // controlling tty.
    const int fd = ::open(native.constData(), mode | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && isatty(fd)) {
        // A terminal's line discipline would translate or buffer bytes; MIDI needs them untouched.
        termios tio{};
        if (tcgetattr(fd, &tio) == 0) {
            // Raw mode turns off echo, line buffering and character translation.
            cfmakeraw(&tio);
            tcsetattr(fd, TCSANOW, &tio);
        }
    }
    return fd;
}

class RawInput : public MidiInputConnection
{
public:
    RawInput(int fd, int wakeFd, MidiBackend::Sink sink) : fd(fd), wakeFd(wakeFd), sink(std::move(sink))
    {
        thread = std::thread([this] { run(); });
    }
    ~RawInput() override { close(); }

    void close() override
    {
        // Makes close idempotent: after a join the thread is no longer joinable, so the
        // destructor's second call returns at once.
        if (!thread.joinable())
            return;
        // The flag is set before waking, so a thread that is between iterations also leaves the
        // loop.
        stopping = true;
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
        // The join comes before the closes, so the thread never polls or reads a descriptor number
        // that may already be reused.
        thread.join();
        ::close(fd);
        ::close(wakeFd);
    }

private:
    void run()
    {
        SysExFramer framer;
        char buffer[4096];
        // Slot 0 is the device and slot 1 the wake eventfd; the -1 timeout waits indefinitely.
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
        while (!stopping) {
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            // Any event on the eventfd ends the thread; the counter is never drained because
            // nothing polls it again.
            if (fds[1].revents)
                return;
            if (fds[0].revents & POLLIN) {
                const ssize_t n = ::read(fd, buffer, sizeof buffer);
                if (n > 0) {
                    // The framer keeps a partial message across reads, so a message split over two
                    // reads reaches the sink once, when it is complete.
                    for (const QByteArray &msg : framer.feed(buffer, int(n)))
                        sink(msg);
                    continue;
                }
                if (n < 0 && (errno == EAGAIN || errno == EINTR))
                    continue;
                // End of stream or a read error: the device went away, so the waiting command times out.
                return;
            }
            // Readable data is handled first, so bytes still pending at hangup are read before the
            // thread exits.
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
                return;
        }
    }

    int fd;
    int wakeFd;
    MidiBackend::Sink sink;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

class RawOutput : public MidiOutputConnection
{
public:
    explicit RawOutput(int fd) : fd(fd) {}
    ~RawOutput() override { close(); }

    bool send(const QByteArray &message) override
    {
        if (fd < 0)
            return false;
        const char *data = message.constData();
        qsizetype left = message.size();
        // Partial writes advance the cursor: for a 5000-byte message, if a write takes 4096 the
        // next loop writes the remaining 904.
        while (left > 0) {
            const ssize_t n = ::write(fd, data, size_t(left));
            if (n > 0) {
                data += n;
                left -= n;
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                // A timeout (0) or an error condition ends with false; the bytes already written
                // stay sent.
                if (::poll(&p, 1, RawMidiBackend::WriteTimeoutMs) > 0 && !(p.revents & (POLLERR | POLLHUP | POLLNVAL)))
                    continue;
            }
            return false;
        }
        return true;
    }

    void close() override
    {
        if (fd >= 0)
            ::close(fd);
        // With -1 stored, later send calls return false and a second close does nothing.
        fd = -1;
    }

private:
    int fd;
};

}

RawMidiBackend::RawMidiBackend(const QString &path) : path_(path)
{
}

QString RawMidiBackend::name() const
{
    return QStringLiteral("raw");
}

PortDescriptor RawMidiBackend::descriptor() const
{
    PortDescriptor d;
    d.backend = name();
    d.address = path_;
    d.id = 0;
    d.name = QFileInfo(path_).fileName();
    d.clientName = path_;
    d.typeFlags = PortDescriptor::MidiGeneric | PortDescriptor::Hardware;
    d.unmapped = true;
    // The device file of a sound card is the card the sequencer offers too: one lock for both ways in.
    const QString canonical = QFileInfo(path_).canonicalFilePath();
    // Canonicalising first means a symlink pointing at /dev/snd/midiC1D0 still yields card 1.
    const int card = AlsaPortRules::cardOfRawDevice(canonical);
    // The client argument of -1 is ignored because the card is non-negative. Otherwise the key
    // comes from the path as given.
    d.deviceKey = card >= 0 ? AlsaPortRules::deviceKey(card, AlsaPortRules::usbDeviceOfCard(card), -1)
                            : etc::KeyboardLock::pathKey(path_);
    return d;
}

QList<PortDescriptor> RawMidiBackend::inputs()
{
    return {descriptor()};
}

QList<PortDescriptor> RawMidiBackend::outputs()
{
    return {descriptor()};
}

std::unique_ptr<MidiInputConnection> RawMidiBackend::openInput(const PortDescriptor &port, Sink sink)
{
    // Descriptors from another backend or another path are refused.
    if (port.backend != name() || port.address != path_)
        return nullptr;
    const int fd = openDevice(path_, O_RDONLY);
    if (fd < 0)
        return nullptr;
    // A non-blocking eventfd keeps the wake write in close() from ever blocking.
    const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0) {
        ::close(fd);
        return nullptr;
    }
    // Both descriptors now belong to RawInput, which closes them in close().
    return std::make_unique<RawInput>(fd, wakeFd, std::move(sink));
}

std::unique_ptr<MidiOutputConnection> RawMidiBackend::openOutput(const PortDescriptor &port)
{
    if (port.backend != name() || port.address != path_)
        return nullptr;
    const int fd = openDevice(path_, O_WRONLY);
    if (fd < 0)
        return nullptr;
    return std::make_unique<RawOutput>(fd);
}

}
