/*
 * Implements the MIDI backend over the ALSA sequencer. enumerate() lists the readable or writable
 * ports of every client but the system one as descriptors; openInput() and openOutput() each open
 * a fresh client of this process with one port subscribed to the target. AlsaInput runs a thread
 * that polls the sequencer and an eventfd, passes sysex chunks through an AlsaSysExAssembler and
 * hands whole messages to the sink; AlsaOutput sends each message as a run of sysex events.
 * Clients opened here are kept in a shared set that enumeration passes on to AlsaPortRules.
 */
#include "midi/backend/AlsaBackend.h"

#include "midi/backend/AlsaPortRules.h"
#include "midi/backend/AlsaSysExAssembler.h"

#include <alsa/asoundlib.h>

#include <QSet>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace qel::vkpr::midi {

// AlsaPortRules is handed raw libasound type and capability bits, so its constants must equal the
// library's; a mismatch stops the build.
static_assert(AlsaPortRules::TypeMidiGeneric == SND_SEQ_PORT_TYPE_MIDI_GENERIC);
static_assert(AlsaPortRules::TypeHardware == SND_SEQ_PORT_TYPE_HARDWARE);
static_assert(AlsaPortRules::TypeSoftware == SND_SEQ_PORT_TYPE_SOFTWARE);
static_assert(AlsaPortRules::TypeSynthesizer == SND_SEQ_PORT_TYPE_SYNTHESIZER);
static_assert(AlsaPortRules::TypeApplication == SND_SEQ_PORT_TYPE_APPLICATION);
static_assert(AlsaPortRules::CapRead == SND_SEQ_PORT_CAP_READ);
static_assert(AlsaPortRules::CapWrite == SND_SEQ_PORT_CAP_WRITE);
static_assert(AlsaPortRules::CapSubsRead == SND_SEQ_PORT_CAP_SUBS_READ);
static_assert(AlsaPortRules::CapSubsWrite == SND_SEQ_PORT_CAP_SUBS_WRITE);
static_assert(AlsaPortRules::CapNoExport == SND_SEQ_PORT_CAP_NO_EXPORT);
// Event types reach the assembler as raw numbers through otherEvent(); the build fails if the
// headers number these differently.
static_assert(SND_SEQ_EVENT_NOTE == 5 && SND_SEQ_EVENT_KEYSIGN == 24 && SND_SEQ_EVENT_TUNE_REQUEST == 40);

namespace {

const char *const ClientName = "Vault Keeper";

// Sequencer clients this process opened: they are never keyboard candidates.
std::mutex ownClientsMutex;
// Guarded by ownClientsMutex: connections are opened and closed on whatever thread asks, while
// enumeration reads the set.
QSet<int> ownClientSet;

void addOwnClient(int client)
{
    std::lock_guard<std::mutex> lock(ownClientsMutex);
    ownClientSet.insert(client);
}

void removeOwnClient(int client)
{
    std::lock_guard<std::mutex> lock(ownClientsMutex);
    ownClientSet.remove(client);
}

// Returns a copy, so enumeration tests clients without holding the mutex.
QSet<int> ownClients()
{
    std::lock_guard<std::mutex> lock(ownClientsMutex);
    return ownClientSet;
}

// Without a sequencer device (no sound hardware) libasound would print on every attempt; the absence
// is reported as "no ports" instead.
void quietAlsaErrors(const char *, int, const char *, int, const char *, ...)
{
}

int openSequencer(snd_seq_t **seq, int streams, int mode)
{
    static std::once_flag once;
    // Installed once per process, before the first open, and left in place for every later
    // libasound error.
    std::call_once(once, [] { snd_lib_error_set_handler(quietAlsaErrors); });
    return snd_seq_open(seq, "default", streams, mode);
}

// Opens a client with one port of the given capability; null without a usable sequencer.
snd_seq_t *openClient(int streams, unsigned capability, const char *portName, int *port)
{
    snd_seq_t *seq = nullptr;
    if (openSequencer(&seq, streams, 0) < 0)
        return nullptr;
    snd_seq_set_client_name(seq, ClientName);
    *port = snd_seq_create_simple_port(seq, portName, capability,
                                       SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // A client without its port is of no use; closing it here keeps a failed open from leaving a
    // client behind.
    if (*port < 0) {
        snd_seq_close(seq);
        return nullptr;
    }
    // Recorded only once the client is complete, so enumeration sees it among this process's
    // clients.
    addOwnClient(snd_seq_client_id(seq));
    return seq;
}

void closeClient(snd_seq_t *seq)
{
    removeOwnClient(snd_seq_client_id(seq));
    snd_seq_close(seq);
}

bool parseAddress(const PortDescriptor &port, snd_seq_addr_t *addr)
{
    // Only descriptors of this backend are parsed; enumerate() writes numeric "client:port"
    // addresses, which parse without a sequencer handle.
    return port.backend == QLatin1String("alsa") && snd_seq_parse_address(nullptr, addr, port.address.toLatin1().constData()) == 0;
}

class AlsaInput : public MidiInputConnection
{
public:
    AlsaInput(snd_seq_t *seq, int wakeFd, MidiBackend::Sink sink) : seq(seq), wakeFd(wakeFd), sink(std::move(sink))
    {
        // The thread starts at once, so seq must already be subscribed and wakeFd open; the object
        // owns both until close().
        thread = std::thread([this] { run(); });
    }
    ~AlsaInput() override { close(); }

    void close() override
    {
        // A thread that is no longer joinable means close() already ran, so the destructor's
        // second call does nothing.
        if (!thread.joinable())
            return;
        stopping = true;
        const uint64_t one = 1;
        // The write wakes poll(), and the readable wake descriptor makes run() return; stopping
        // also ends the loop between events.
        [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
        thread.join();
        // The client and eventfd are closed only after the join, so the thread never polls a
        // closed descriptor.
        closeClient(seq);
        ::close(wakeFd);
    }

private:
    void run()
    {
        AlsaSysExAssembler assembler;
        const int count = snd_seq_poll_descriptors_count(seq, POLLIN);
        std::vector<pollfd> fds(size_t(count) + 1);
        snd_seq_poll_descriptors(seq, fds.data(), unsigned(count), POLLIN);
        // The eventfd sits last, at index count, after the sequencer's own descriptors, which is
        // how run() tells a wake from input.
        fds[size_t(count)] = {wakeFd, POLLIN, 0};
        while (!stopping) {
            // Blocks with no time limit; an interrupted poll is retried and any other poll error
            // ends the thread.
            if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (fds[size_t(count)].revents)
                return;
            // The client is non-blocking, so each wake drains every queued event until
            // snd_seq_event_input reports nothing left.
            for (;;) {
                snd_seq_event_t *ev = nullptr;
                const int result = snd_seq_event_input(seq, &ev);
                // -ENOSPC means the input queue overflowed and events were lost; the assembler is
                // told through overrun() and reading goes on.
                if (result == -ENOSPC) {
                    assembler.overrun();
                    continue;
                }
                if (result < 0 || !ev)
                    break;
                // One sysex chunk may complete zero, one or several messages; any other event goes
                // to the assembler by type only.
                if (ev->type == SND_SEQ_EVENT_SYSEX) {
                    const auto *data = static_cast<const char *>(ev->data.ext.ptr);
                    for (const QByteArray &msg : assembler.sysExEvent(data, int(ev->data.ext.len)))
                        sink(msg);
                } else {
                    assembler.otherEvent(ev->type);
                }
                // Checked after each event, so close() during a long burst does not wait for the
                // queue to drain.
                if (stopping)
                    return;
            }
        }
    }

    snd_seq_t *seq;
    int wakeFd;
    MidiBackend::Sink sink;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

class AlsaOutput : public MidiOutputConnection
{
public:
    AlsaOutput(snd_seq_t *seq, int port) : seq(seq), port(port) {}
    ~AlsaOutput() override { close(); }

    bool send(const QByteArray &message) override
    {
        if (!seq)
            return false;
        // The message is cut into events of at most MaxEventBytes: with a limit of 256, a 600-byte
        // message goes out as 256, 256 and 88 bytes.
        for (int offset = 0; offset < message.size(); offset += AlsaBackend::MaxEventBytes) {
            const int size = std::min(AlsaBackend::MaxEventBytes, int(message.size()) - offset);
            snd_seq_event_t ev;
            snd_seq_ev_clear(&ev);
            snd_seq_ev_set_source(&ev, port);
            snd_seq_ev_set_subs(&ev);
            // Sent from this client's port to its subscribers, which is the one connection
            // openOutput made, straight out with no queue.
            snd_seq_ev_set_direct(&ev);
            snd_seq_ev_set_sysex(&ev, unsigned(size), const_cast<char *>(message.constData()) + offset);
            // Chunks starting within the first UnpacedBytes go out at once; each later one first
            // waits in proportion to its own size.
            if (offset >= AlsaBackend::UnpacedBytes)
                std::this_thread::sleep_for(std::chrono::microseconds(size * AlsaBackend::PacedMicrosecondsPerByte));
            // A failed chunk abandons the rest, and the caller gets false with part of the message
            // already sent.
            if (snd_seq_event_output_direct(seq, &ev) < 0)
                return false;
        }
        return true;
    }

    void close() override
    {
        if (seq)
            closeClient(seq);
        // Nulling seq makes a second close(), such as the destructor's, and any later send() do
        // nothing.
        seq = nullptr;
    }

private:
    snd_seq_t *seq;
    int port;
};

}

QString AlsaBackend::name() const
{
    return QStringLiteral("alsa");
}

QList<PortDescriptor> AlsaBackend::inputs()
{
    return enumerate(true);
}

QList<PortDescriptor> AlsaBackend::outputs()
{
    return enumerate(false);
}

QList<PortDescriptor> AlsaBackend::enumerate(bool wantInputs)
{
    QList<PortDescriptor> result;
    snd_seq_t *seq = nullptr;
    // A non-blocking duplex client serves only for the queries and is closed before returning;
    // without a sequencer the list is empty.
    if (openSequencer(&seq, SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0)
        return result;
    QSet<int> own = ownClients();
    // The querying client is itself one of this process's clients, so it joins the set given to
    // AlsaPortRules::isUnmapped.
    own.insert(snd_seq_client_id(seq));

    snd_seq_client_info_t *clientInfo = nullptr;
    snd_seq_port_info_t *portInfo = nullptr;
    snd_seq_client_info_malloc(&clientInfo);
    snd_seq_port_info_malloc(&portInfo);
    // -1 makes the query start at the first client; the port query below is started the same way
    // within each client.
    snd_seq_client_info_set_client(clientInfo, -1);
    while (snd_seq_query_next_client(seq, clientInfo) >= 0) {
        const int client = snd_seq_client_info_get_client(clientInfo);
        // The system client holds the sequencer's own timer and announce ports, not a device.
        if (client == SND_SEQ_CLIENT_SYSTEM)
            continue;
        // Another process of ours (a second window, the simulator) is not a keyboard either.
        const bool ownProcess = snd_seq_client_info_get_pid(clientInfo) == int(getpid());
        snd_seq_port_info_set_client(portInfo, client);
        snd_seq_port_info_set_port(portInfo, -1);
        while (snd_seq_query_next_port(seq, portInfo) >= 0) {
            const unsigned capability = snd_seq_port_info_get_capability(portInfo);
            // The input list wants ports this process can read from, the output list ports it can
            // write to.
            if (wantInputs ? !AlsaPortRules::isReadable(capability) : !AlsaPortRules::isWritable(capability))
                continue;
            const unsigned type = snd_seq_port_info_get_type(portInfo);
            const int portNumber = snd_seq_port_info_get_port(portInfo);
            PortDescriptor d;
            d.backend = name();
            d.address = QStringLiteral("%1:%2").arg(client).arg(portNumber);
            // Packs client and port: client 20, port 1 gives 20 << 8 | 1 = 5121.
            d.id = client << 8 | portNumber;
            d.name = QString::fromUtf8(snd_seq_port_info_get_name(portInfo));
            d.clientName = QString::fromUtf8(snd_seq_client_info_get_name(clientInfo));
            d.client = client;
            d.port = portNumber;
            d.card = snd_seq_client_info_get_card(clientInfo);
            d.usbDevice = AlsaPortRules::usbDeviceOfCard(d.card);
            d.deviceKey = AlsaPortRules::deviceKey(d.card, d.usbDevice, client);
            d.typeFlags = AlsaPortRules::typeFlags(type);
            // A port of another process of ours is never unmapped, whatever its type; otherwise
            // AlsaPortRules decides from the type, the client and this process's clients.
            d.unmapped = !ownProcess && AlsaPortRules::isUnmapped(type, client, own);
            result.append(d);
        }
    }
    snd_seq_port_info_free(portInfo);
    snd_seq_client_info_free(clientInfo);
    snd_seq_close(seq);
    return result;
}

std::unique_ptr<MidiInputConnection> AlsaBackend::openInput(const PortDescriptor &port, Sink sink)
{
    snd_seq_addr_t source{};
    if (!parseAddress(port, &source))
        return nullptr;
    int myPort = -1;
    snd_seq_t *seq = openClient(SND_SEQ_OPEN_INPUT, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE, "in", &myPort);
    if (!seq)
        return nullptr;
    // Non-blocking, so run() drains the queue and stops at the first empty read instead of waiting
    // in it.
    snd_seq_nonblock(seq, 1);
    // A long SysEx arrives as many small events; the default queue of 200 events overflows on a few KiB.
    snd_seq_set_client_pool_input(seq, 2000);
    snd_seq_set_input_buffer_size(seq, 256 * 1024);
    // The eventfd only wakes run() out of poll() for close(); if it or the subscription fails,
    // everything opened so far is closed and the result is null.
    const int wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd < 0 || snd_seq_connect_from(seq, myPort, source.client, source.port) < 0) {
        if (wakeFd >= 0)
            ::close(wakeFd);
        closeClient(seq);
        return nullptr;
    }
    // From here AlsaInput owns the client and the eventfd and starts reading at once.
    return std::make_unique<AlsaInput>(seq, wakeFd, std::move(sink));
}

std::unique_ptr<MidiOutputConnection> AlsaBackend::openOutput(const PortDescriptor &port)
{
    snd_seq_addr_t dest{};
    if (!parseAddress(port, &dest))
        return nullptr;
    int myPort = -1;
    // The new port is readable by others, and connect_to subscribes the target to it, so events
    // sent to subscribers reach only that port.
    snd_seq_t *seq = openClient(SND_SEQ_OPEN_OUTPUT, SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ, "out", &myPort);
    if (!seq)
        return nullptr;
    if (snd_seq_connect_to(seq, myPort, dest.client, dest.port) < 0) {
        closeClient(seq);
        return nullptr;
    }
    // AlsaOutput owns the client from here and closes it in close() or its destructor.
    return std::make_unique<AlsaOutput>(seq, myPort);
}

}
