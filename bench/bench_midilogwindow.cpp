// What the window's MIDI log costs: the ring at its 100,000 rows (memory, filling, drawing), the tap's
// cost per message, and a 300 KB song sent and received with the log panel open against the same
// without any log, at once and at a keyboard's pace.
#include "CommandRun.h"
#include "app/AlwaysYesChecker.h"
#include "app/Timing.h"
#include "comm/BulkReceiveCommandResult.h"
#include "comm/BulkSendCommandResult.h"
#include "comm/KeyboardCommunicator.h"
#include "comm/MidiLogCollector.h"
#include "comm/MidiLogEntry.h"
#include "data/KeyboardInfo.h"
#include "gui/MidiLogModel.h"
#include "gui/MidiLogPanel.h"
#include "midi/backend/MidiBackend.h"

#include "VirtualKeyboard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <memory>
#include <vector>

using namespace qel::vkpr;
using benchsupport::runToEnd;

namespace {

// Both transfers use this category with index 0, so the receive returns what the send stored.
constexpr int SongCategory = 36;
constexpr int SongBytes = 300 * 1024;
// Runs at zero latency; at 1 ms the loop below uses 3.
constexpr int Runs = 7;

// Never empty here: each run list gets at least one value per pass.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// CPU time in milliseconds: the whole process (program, bus and simulator), or the calling thread.
double cpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Resident set size in kB from the process status file; -1 when it cannot be read. "VmRSS:" is 6
// characters, hence mid(6).
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Milliseconds for one send and one receive of the song; negative when either failed.
double transfer(comm::KeyboardCommunicator &communicator, const QByteArray &song)
{
    QElapsedTimer wall;
    wall.start();
    const QVariant sent = runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
        communicator.registerBulkSendCommand(SongCategory, 0, song, {}, etc::AlwaysYesChecker::instance(), {}, wire);
    });
    const QVariant got = runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
        communicator.registerBulkReceiveCommand(SongCategory, 0, QString(), {}, wire);
    });
    const double ms = wall.nsecsElapsed() / 1e6;
    const auto r = got.value<comm::BulkReceiveCommandResult>();
    if (sent.value<comm::BulkSendCommandResult>().error != comm::CommandErrorCode::NoError || !r.succeeded
        || r.data != song)
        return -1;
    return ms;
}

}

int main(int argc, char **argv)
{
    // Without a display the window would not open, so the offscreen platform is used unless the
    // caller chose one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    etc::Timing::current().reset();
    midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
    // Kept for the whole program; each communicator built later finds it again, and its latency is
    // changed between passes.
    auto keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-A1"));
    if (!keyboard) {
        std::fprintf(stderr, "bench_midilogwindow: no simulated keyboard\n");
        return 1;
    }

    // First, while the heap is fresh: the ring full, 100,000 rows of 250-byte messages, appended in
    // batches as the panel takes them.
    {
        gui::MidiLogPanel panel;
        panel.resize(1000, 400);
        panel.show();
        // Events are processed before the baseline memory reading, so it includes the panel
        // already drawn.
        QApplication::processEvents();
        const long shown = residentKiB();
        // 250 bytes: 0xF0, 248 bytes of 0x11, and 0xF7.
        const QByteArray piece = QByteArray(1, char(0xF0)) + QByteArray(248, 0x11) + char(0xF7);
        // One captured entry copied 1,000 times; each append adds a batch of that size.
        std::vector<comm::MidiLogEntry> batch(1000, comm::MidiLogEntry::capture(false, piece, 0));
        QElapsedTimer fill;
        fill.start();
        // Capacity divided by batch size: at the 100,000 rows stated above, 100 batches, exactly
        // filling the ring.
        for (int i = 0; i < gui::MidiLogModel::DefaultCapacity / int(batch.size()); ++i) {
            panel.model()->append(batch);
            // Events are processed after each append so the view's update costs are counted in the
            // fill time.
            QApplication::processEvents();
        }
        const double fillMs = fill.nsecsElapsed() / 1e6;
        const long full = residentKiB();
        // Full from here on: each batch also drops as many of the oldest rows.
        QElapsedTimer wrap;
        wrap.start();
        // Ten batches on a full ring, averaged to one batch's cost.
        for (int i = 0; i < 10; ++i) {
            panel.model()->append(batch);
            QApplication::processEvents();
        }
        const double wrapMs = wrap.nsecsElapsed() / 1e6 / 10;
        auto *view = panel.findChild<QTableView *>();
        QElapsedTimer draw;
        draw.start();
        // Each pass repaints twice, once at the bottom and once at the top, so 20 passes give 40
        // repaints.
        for (int i = 0; i < 20; ++i) {
            view->scrollToBottom();
            view->viewport()->repaint();
            view->scrollToTop();
            view->viewport()->repaint();
        }
        const double drawMs = draw.nsecsElapsed() / 1e6 / 40;
        std::printf("MIDI log panel shown with %d rows:\n", panel.model()->rowCount());
        // The ring figure is entry size times capacity, not measured memory.
        std::printf("  entry size:              %8zu bytes (ring: %.1f MB)\n", sizeof(comm::MidiLogEntry),
                    sizeof(comm::MidiLogEntry) * double(panel.model()->capacity()) / 1e6);
        std::printf("  resident memory added:   %8.1f MB (100,000 rows in the shown panel)\n", (full - shown) / 1024.0);
        std::printf("  filled 1,000 a batch:    %8.1f ms for all 100 batches\n", fillMs);
        std::printf("  one batch when full:     %8.2f ms\n", wrapMs);
        std::printf("  repaint after a jump:    %8.2f ms\n", drawMs);

        // What each message costs the thread that sends or receives it.
        comm::MidiLogCollector collector(gui::MidiLogModel::DefaultCapacity);
        QString model = QStringLiteral("Ferro-A1");
        data::KeyboardInfo::setCurrentProfile(data::KeyboardInfo::profileForModel(model));
        // A 249-byte message: 10 header bytes, 238 bytes of 0x22 and 0xF7.
        const QByteArray hbs = QByteArray::fromHex("F07D19017F0524010000") + QByteArray(238, 0x22) + char(0xF7);
        QElapsedTimer tap;
        tap.start();
        for (int i = 0; i < 100000; ++i)
            collector.tapped(midi::SysExTap::Direction::Received, hbs);
        // Total nanoseconds over 100,000 taps, in microseconds per tap.
        std::printf("  tap cost per message:    %8.2f us\n", tap.nsecsElapsed() / 1e3 / 100000);
    }

    QByteArray song(SongBytes, '\0');
    for (int i = 0; i < song.size(); ++i)
        song[i] = char((i * 131 + (i >> 9)) & 0xFF);
    // At once (every cost shows) and at a keyboard's pace (each reply 1 ms late).
    for (const int latencyMs : {0, 1}) {
        keyboard->keyboard().setLatencyMs(latencyMs);
        const int runs = latencyMs == 0 ? Runs : 3;
        // Alternating runs, so that a busy machine weighs on both sides alike.
        std::vector<double> plain, logged, plainCpu, loggedCpu, plainWindowCpu, loggedWindowCpu;
        int rows = 0;
        for (int run = 0; run < runs; ++run) {
            // Within each run the pass without the log goes first, then the one with it.
            for (bool withLog : {false, true}) {
                std::unique_ptr<gui::MidiLogPanel> panel;
                if (withLog) {
                    // The panel exists before the communicator is built; without it no panel
                    // exists during the pass.
                    panel = std::make_unique<gui::MidiLogPanel>();
                    panel->resize(1000, 400);
                    panel->show();
                }
                // A new communicator each pass, destroyed at the pass's end, so neither side
                // inherits the other's connection.
                comm::KeyboardCommunicator communicator;
                if (!communicator.isConnected()) {
                    std::fprintf(stderr, "bench_midilogwindow: the simulated keyboard is not reachable\n");
                    return 1;
                }
                data::KeyboardInfo::selectIdentifiedKeyboard(communicator.requestIdentifierForVaultKeeper(),
                                                             communicator.requestModelName());
                const double cpu = cpuMs();
                // The main thread's CPU is the window thread's, where the panel runs.
                const double windowCpu = cpuMs(CLOCK_THREAD_CPUTIME_ID);
                const double ms = transfer(communicator, song);
                (withLog ? loggedCpu : plainCpu).push_back(cpuMs() - cpu);
                (withLog ? loggedWindowCpu : plainWindowCpu).push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - windowCpu);
                // CPU times are recorded before this check; a failure stops the program, so no
                // partial medians are printed.
                if (ms < 0) {
                    std::fprintf(stderr, "bench_midilogwindow: transfer failed\n");
                    return 1;
                }
                (withLog ? logged : plain).push_back(ms);
                if (panel) {
                    // New entries are moved into the panel's model after the transfer, and the row
                    // count after the last logged pass is printed.
                    panel->takeNewEntries();
                    rows = panel->model()->rowCount();
                }
            }
        }
        const double withoutLog = median(plain);
        const double withLog = median(logged);
        std::printf("300 KB song sent and received, keyboard replies %d ms late, %d runs each, medians:\n",
                    latencyMs, runs);
        std::printf("                            wall time   CPU, all   CPU, window thread\n");
        std::printf("  without the log:         %8.1f ms %8.1f ms %8.1f ms\n", withoutLog, median(plainCpu),
                    median(plainWindowCpu));
        std::printf("  with the log open:       %8.1f ms %8.1f ms %8.1f ms  (%d rows)\n", withLog, median(loggedCpu),
                    median(loggedWindowCpu), rows);
        // Above 1 means the open log made the transfers slower by that factor.
        std::printf("  ratio:                   %8.3f\n", withLog / withoutLog);
    }
    return 0;
}
