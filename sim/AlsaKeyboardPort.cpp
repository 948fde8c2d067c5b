// The simulated keyboard as an ALSA sequencer client.
#include "AlsaKeyboardPort.h"

#include "midi/SysExFramer.h"

#include <alsa/asoundlib.h>

#include <map>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace qel::vkpr::sim {

AlsaKeyboardPort::AlsaKeyboardPort(std::shared_ptr<Keyboard> keyboard)
    : kb(std::move(keyboard))
{
}

AlsaKeyboardPort::~AlsaKeyboardPort()
{
    close();
}

bool AlsaKeyboardPort::open(const QString &clientName, const QString &portName, QString *error)
{
    // Closing first means a second open releases the earlier client and its reader thread before
    // making new ones.
    close();
    // With non-blocking mode, snd_seq_event_input returns an error once no event is waiting, which
    // ends the drain loop in readLoop.
    int rc = snd_seq_open(&seq, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK);
    if (rc < 0) {
        seq = nullptr;
        if (error)
            *error = QStringLiteral("cannot open the ALSA sequencer: %1").arg(QString::fromLocal8Bit(snd_strerror(rc)));
        return false;
    }
    snd_seq_set_client_name(seq, clientName.toUtf8().constData());
    rc = snd_seq_create_simple_port(seq, portName.toUtf8().constData(),
                                    SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_READ
                                        | SND_SEQ_PORT_CAP_SUBS_WRITE | SND_SEQ_PORT_CAP_DUPLEX,
                                    SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_HARDWARE | SND_SEQ_PORT_TYPE_PORT);
    // The eventfd is how close wakes the reader out of its poll.
    wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // On failure everything opened so far is released, leaving the object closed.
    if (rc < 0 || wakeFd < 0) {
        if (error)
            *error = QStringLiteral("cannot create the sequencer port: %1").arg(QString::fromLocal8Bit(snd_strerror(rc)));
        if (wakeFd >= 0)
            ::close(wakeFd);
        wakeFd = -1;
        snd_seq_close(seq);
        seq = nullptr;
        return false;
    }
    // A non-negative return is the new port's number.
    portId = rc;
    clientId = snd_seq_client_id(seq);
    stopping = false;
    // The sender is built before the keyboard is given a callback that posts to it. Each reply is
    // handed to DelayedSender with its delay, and that in turn calls send.
    sender = std::make_unique<DelayedSender>([this](const QByteArray &msg) { send(msg); });
    kb->setSender([this](const QByteArray &msg, int delayMs) { sender->post(msg, delayMs); });
    // The reader starts only after seq, wakeFd and the sender are all in place.
    reader = std::thread([this] { readLoop(); });
    return true;
}

void AlsaKeyboardPort::close()
{
    // Returns at once when not open, so the destructor does nothing after a failed or repeated
    // close.
    if (!seq)
        return;
    // The keyboard is detached first, so it stops posting to a sender that is about to be
    // destroyed.
    kb->setSender(nullptr);
    stopping = true;
    const uint64_t one = 1;
    // Writing to the eventfd wakes the reader's poll.
    if (::write(wakeFd, &one, sizeof one) < 0) {
        // The reader also stops on its next wake-up; nothing else to do.
    }
    // The reader uses kb, seq and seqLock, so it must have finished before the sender and the
    // sequencer go away.
    reader.join();
    // The sender can still call send; it is destroyed while seq is open, and send checks seq under
    // the lock.
    sender.reset();
    ::close(wakeFd);
    wakeFd = -1;
    snd_seq_close(seq);
    seq = nullptr;
    clientId = portId = -1;
}

void AlsaKeyboardPort::readLoop()
{
    // The sequencer may cut one SysEx message into several events; each sender gets its own framer.
    std::map<int, midi::SysExFramer> framers;
    std::vector<pollfd> fds;
    {
        std::lock_guard<std::mutex> guard(seqLock);
        const int n = snd_seq_poll_descriptors_count(seq, POLLIN);
        // One more slot than the sequencer needs, for wakeFd at the end.
        fds.resize(size_t(n) + 1);
        snd_seq_poll_descriptors(seq, fds.data(), unsigned(n), POLLIN);
    }
    fds.back() = pollfd{wakeFd, POLLIN, 0};
    while (!stopping) {
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0)
            continue;
        // Any event on the wake descriptor ends the loop, even if sequencer input is still
        // waiting.
        if (fds.back().revents)
            break;
        // Drains every waiting event before polling again.
        for (;;) {
            snd_seq_event_t *ev = nullptr;
            QByteArray bytes;
            int source = 0;
            {
                std::lock_guard<std::mutex> guard(seqLock);
                const int rc = snd_seq_event_input(seq, &ev);
                if (rc < 0 || !ev)
                    break;
                // Events other than SysEx are skipped; leaving the block also releases the lock.
                if (ev->type != SND_SEQ_EVENT_SYSEX)
                    continue;
                // The key joins client and port, e.g. client 128 port 0 gives 32768, so two ports
                // of one client keep separate framers.
                source = ev->source.client << 8 | ev->source.port;
                // The payload is copied while the lock is held, before the next
                // snd_seq_event_input call.
                bytes = QByteArray(static_cast<const char *>(ev->data.ext.ptr), int(ev->data.ext.len));
            }
            // A framer is created the first time a source sends and is kept for as long as the
            // loop runs.
            auto it = framers.try_emplace(source, 4096).first;
            for (const QByteArray &msg : it->second.feed(bytes))
                kb->handleMessage(msg);
        }
    }
}

void AlsaKeyboardPort::send(const QByteArray &msg)
{
    // Shared with the reader, since both use the same sequencer handle.
    std::lock_guard<std::mutex> guard(seqLock);
    if (!seq)
        return;
    snd_seq_event_t ev;
    snd_seq_ev_clear(&ev);
    snd_seq_ev_set_source(&ev, portId);
    // Sent to every subscriber of the port, and delivered directly rather than through a queue.
    snd_seq_ev_set_subs(&ev);
    snd_seq_ev_set_direct(&ev);
    QByteArray copy = msg;  // ALSA takes a non-const pointer
    snd_seq_ev_set_sysex(&ev, unsigned(copy.size()), copy.data());
    snd_seq_event_output_direct(seq, &ev);
}

}
