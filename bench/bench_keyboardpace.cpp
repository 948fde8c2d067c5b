// The program's own cost when the keyboard answers at a real keyboard's pace: a 300 KB song sent and
// received with the simulator replying 1 ms late. Reports the program's CPU time as a share of one
// core and the time it adds to each piece beyond the latency. The simulator's own CPU time is left
// out: it is taken on its thread around each message it handles.
// Usage: bench_keyboardpace [latency-ms] [runs]   (default 1 ms, 3 runs)
#include "CommandRun.h"
#include "app/AlwaysYesChecker.h"
#include "app/Timing.h"
#include "comm/BulkReceiveCommandResult.h"
#include "comm/BulkSendCommandResult.h"
#include "comm/CommunicationThread.h"
#include "comm/KeyboardCommunicator.h"
#include "data/KeyboardInfo.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBus.h"
#include "midi/backend/VirtualPortPair.h"

#include "Keyboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <pthread.h>
#include <vector>

using namespace qel::vkpr;
using benchsupport::runToEnd;

namespace {

// Both transfers use this category with index 0, so the receive returns the data the send stored.
constexpr int SongCategory = 36;
constexpr int SongBytes = 300 * 1024;
// Used only for the piece count that the "added per piece" column divides by.
constexpr int PieceBytes = 203;

// Reads any POSIX CPU or thread clock and returns it in milliseconds.
double clockMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Nanoseconds of thread CPU time the simulator spends, added on the bus thread and read on the
// main thread, hence atomic.
std::atomic<qint64> simulatorNs{0};

struct Sample
{
    // Per transfer: wall time, process CPU less the simulator's share, and the CPU of the main and
    // communication threads.
    double wallMs, programCpuMs, mainCpuMs, commCpuMs;
};

// Never called on an empty vector: `runs` is at least 1, so each column has at least one sample.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // A negative or non-numeric argument gives 0 ms, replies with no delay.
    const int latencyMs = argc > 1 ? std::max(0, atoi(argv[1])) : 1;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    // Limits are reset and the virtual backend is made current before the communicator is built,
    // so it connects over the virtual bus.
    etc::Timing::current().reset();
    midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));

    // The simulated keyboard on the bus, its work timed on the bus thread that runs it.
    std::shared_ptr<sim::Keyboard> kb = sim::Keyboard::create(QStringLiteral("Ferro-A1"));
    kb->setLatencyMs(latencyMs);
    // Each message reaching the pair runs this callback; the thread CPU clock read around
    // `handleMessage` isolates the simulator's work on whichever thread delivers it.
    auto pair = midi::VirtualBus::instance().addPortPair(QStringLiteral("Ferro USB MIDI"), true, [kb](const QByteArray &msg) {
        const double start = clockMs(CLOCK_THREAD_CPUTIME_ID);
        kb->handleMessage(msg);
        simulatorNs += qint64((clockMs(CLOCK_THREAD_CPUTIME_ID) - start) * 1e6);
    });
    // A weak reference because the pair's callback already holds `kb`; a strong one in `kb`'s
    // sender would make the two keep each other alive.
    const std::weak_ptr<midi::VirtualPortPair> weakPair = pair;
    kb->setSender([weakPair](const QByteArray &msg, int delayMs) {
        // Once the pair is gone the reply is dropped instead of sent to a destroyed pair.
        if (const auto p = weakPair.lock())
            p->sendToHost(msg, delayMs);
    });

    comm::KeyboardCommunicator communicator;
    if (!communicator.isConnected()) {
        std::fprintf(stderr, "bench_keyboardpace: the simulated keyboard is not reachable\n");
        return 1;
    }
    // The keyboard must be identified before any bulk command is registered.
    data::KeyboardInfo::selectIdentifiedKeyboard(communicator.requestIdentifierForVaultKeeper(),
                                                 communicator.requestModelName());
    clockid_t commClock{};
    // The lambda runs on the communication thread and the call blocks until it returns, so
    // `commClock` is valid before `measure` first reads it.
    QMetaObject::invokeMethod(communicator.communicationThread(), [&commClock] { pthread_getcpuclockid(pthread_self(), &commClock); },
                              Qt::BlockingQueuedConnection);

    QByteArray song(SongBytes, '\0');
    for (int i = 0; i < song.size(); ++i)
        song[i] = char((i * 131 + (i >> 9)) & 0xFF);
    // Rounded up: 307,200 / 203 is 1,513.3, so 1,514 pieces.
    const int pieces = (SongBytes + PieceBytes - 1) / PieceBytes;

    auto measure = [&](const std::function<bool()> &transfer) {
        const qint64 sim0 = simulatorNs;
        const double process0 = clockMs(CLOCK_PROCESS_CPUTIME_ID), main0 = clockMs(CLOCK_THREAD_CPUTIME_ID),
                     comm0 = clockMs(commClock);
        QElapsedTimer wall;
        wall.start();
        // Exits instead of returning a sample, so a failed transfer never enters the medians.
        if (!transfer())
            std::exit(1);
        Sample s;
        s.wallMs = wall.nsecsElapsed() / 1e6;
        s.mainCpuMs = clockMs(CLOCK_THREAD_CPUTIME_ID) - main0;
        s.commCpuMs = clockMs(commClock) - comm0;
        // Simulator time on the bus thread is subtracted, leaving the program's own work,
        // including the bus thread's delivery.
        s.programCpuMs = clockMs(CLOCK_PROCESS_CPUTIME_ID) - process0 - double(simulatorNs - sim0) / 1e6;
        return s;
    };

    std::vector<Sample> sends, receives;
    for (int run = 0; run < runs; ++run) {
        sends.push_back(measure([&] {
            const QVariant sent = runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
                communicator.registerBulkSendCommand(SongCategory, 0, song, {}, etc::AlwaysYesChecker::instance(), {}, wire);
            });
            const bool ok = sent.value<comm::BulkSendCommandResult>().error == comm::CommandErrorCode::NoError;
            if (!ok)
                std::fprintf(stderr, "bench_keyboardpace: send failed\n");
            return ok;
        }));
        receives.push_back(measure([&] {
            const auto r = runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
                               communicator.registerBulkReceiveCommand(SongCategory, 0, QString(), {}, wire);
                           }).value<comm::BulkReceiveCommandResult>();
            const bool ok = r.succeeded && r.data == song;
            if (!ok)
                std::fprintf(stderr, "bench_keyboardpace: receive failed or differs\n");
            return ok;
        }));
    }

    std::printf("300 KB song (%d pieces of %d bytes), keyboard latency %d ms, medians of %d runs:\n", pieces,
                PieceBytes, latencyMs, runs);
    std::printf("%-9s %10s %14s %12s %11s %11s %16s\n", "", "wall", "program CPU", "share", "comm thr.", "main thr.",
                "added per piece");
    // The same columns are computed for sends and for receives.
    for (const auto &[name, samples] : {std::pair<const char *, std::vector<Sample> &>{"send", sends}, {"receive", receives}}) {
        std::vector<double> wall, cpu, share, comm, main, added;
        for (const Sample &s : samples) {
            wall.push_back(s.wallMs);
            cpu.push_back(s.programCpuMs);
            share.push_back(100.0 * s.programCpuMs / s.wallMs);
            comm.push_back(s.commCpuMs);
            main.push_back(s.mainCpuMs);
            // For example 3,000 ms over 1,514 pieces is 1.981 ms; less 1 ms latency leaves 981 µs.
            added.push_back((s.wallMs / pieces - latencyMs) * 1000.0);
        }
        std::printf("%-9s %7.0f ms %11.1f ms %10.2f %% %8.1f ms %8.1f ms %13.0f us\n", name, median(wall), median(cpu),
                    median(share), median(comm), median(main), median(added));
    }
    std::printf("(share: the program's CPU time over the wall time, of one core; the bus thread that delivers\n"
                " messages counts as the program's, the simulator's work on it does not)\n");
    return 0;
}
