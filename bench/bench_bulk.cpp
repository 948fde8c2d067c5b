// Throughput of a 300 KB song sent to and received from the simulated keyboard over the virtual bus,
// with the CPU time the whole process spends per transfer (program, bus and simulator together).
#include "CommandRun.h"
#include "SimulatedBench.h"
#include "app/AlwaysYesChecker.h"
#include "comm/BulkReceiveCommandResult.h"
#include "comm/BulkSendCommandResult.h"
#include "comm/KeyboardCommunicator.h"
#include "midi/backend/VirtualBus.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace qel::vkpr;
using benchsupport::cpuSeconds;
using benchsupport::median;
using benchsupport::runToEnd;

namespace {

// Both the send and the receive use this category with index 0, so the receive reads back the very
// data the send just stored and the comparison below checks the round trip.
constexpr int SongCategory = 36;
// 300 × 1024 = 307,200 bytes; the rates divide by 1024, so "KB/s" here means units of 1024 bytes
// per second.
constexpr int SongBytes = 300 * 1024;
// With 7 samples the median is the fourth smallest, index 3 after sorting.
constexpr int Runs = 7;

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchsupport::SimulatedBench bench(QStringLiteral("Ferro-A1"), "bench_bulk");
    if (!bench.ready())
        return 1;
    comm::KeyboardCommunicator &communicator = bench.communicator();

    // The song is filled with a fixed pattern so every run sends identical bytes: index 0 gives 0,
    // index 1 gives 131, and index 512 gives (67,072 + 1) & 0xFF = 1.
    QByteArray song(SongBytes, '\0');
    for (int i = 0; i < song.size(); ++i)
        song[i] = char((i * 131 + (i >> 9)) & 0xFF);

    std::vector<double> sendKBs, receiveKBs, sendCpu, receiveCpu;
    // Each run must send before it receives; the receive's data is compared with `song`, which
    // only holds once the send has stored it.
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer wall;
        // The CPU reading is taken before the wall timer starts, so both spans cover the whole
        // command, including the event loop's waiting.
        double cpu = cpuSeconds();
        wall.start();
        const QVariant sent = runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
            communicator.registerBulkSendCommand(SongCategory, 0, song, {}, etc::AlwaysYesChecker::instance(), {}, wire);
        });
        double seconds = wall.nsecsElapsed() / 1e9;
        sendCpu.push_back((cpuSeconds() - cpu) * 1000);
        // The result is checked only after both times are taken, so the check costs nothing in the
        // figures; a failed send ends the program before its rate is recorded.
        if (sent.value<comm::BulkSendCommandResult>().error != comm::CommandErrorCode::NoError) {
            std::fprintf(stderr, "bench_bulk: send failed\n");
            return 1;
        }
        // For example, 300 KB in 0.5 s gives 600 KB/s.
        sendKBs.push_back(SongBytes / 1024.0 / seconds);

        cpu = cpuSeconds();
        wall.restart();
        const QVariant got = runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
            communicator.registerBulkReceiveCommand(SongCategory, 0, QString(), {}, wire);
        });
        seconds = wall.nsecsElapsed() / 1e9;
        receiveCpu.push_back((cpuSeconds() - cpu) * 1000);
        const auto r = got.value<comm::BulkReceiveCommandResult>();
        // A receive that succeeds but returns other bytes also counts as a failure.
        if (!r.succeeded || r.data != song) {
            std::fprintf(stderr, "bench_bulk: receive failed or differs\n");
            return 1;
        }
        receiveKBs.push_back(SongBytes / 1024.0 / seconds);
    }
    // Only medians are printed, so one slow run out of seven does not move the figures.
    std::printf("300 KB song, %d runs each, medians over the virtual bus (Ferro-A1 simulator):\n", Runs);
    std::printf("  send:    %8.1f KB/s  %7.1f ms CPU per transfer\n", median(sendKBs), median(sendCpu));
    std::printf("  receive: %8.1f KB/s  %7.1f ms CPU per transfer\n", median(receiveKBs), median(receiveCpu));
    return 0;
}
