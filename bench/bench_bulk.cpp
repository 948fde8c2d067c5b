// Throughput of a 300 KB song sent to and received from the simulated keyboard over the virtual bus,
// with the CPU time the whole process spends per transfer (program, bus and simulator together).
#include "CommandRun.h"
#include "app/AlwaysYesChecker.h"
#include "app/Timing.h"
#include "comm/BulkReceiveCommandResult.h"
#include "comm/BulkSendCommandResult.h"
#include "comm/KeyboardCommunicator.h"
#include "data/KeyboardInfo.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBus.h"

#include "VirtualKeyboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace qel::vkpr;
using benchsupport::runToEnd;

namespace {

constexpr int SongCategory = 36;
constexpr int SongBytes = 300 * 1024;
constexpr int Runs = 7;

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    etc::Timing::current().reset();
    midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
    auto keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-A1"));
    comm::KeyboardCommunicator communicator;
    if (!keyboard || !communicator.isConnected()) {
        std::fprintf(stderr, "bench_bulk: the simulated keyboard is not reachable\n");
        return 1;
    }
    data::KeyboardInfo::selectIdentifiedKeyboard(communicator.requestIdentifierForVaultKeeper(),
                                                 communicator.requestModelName());

    QByteArray song(SongBytes, '\0');
    for (int i = 0; i < song.size(); ++i)
        song[i] = char((i * 131 + (i >> 9)) & 0xFF);

    std::vector<double> sendKBs, receiveKBs, sendCpu, receiveCpu;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer wall;
        double cpu = cpuSeconds();
        wall.start();
        const QVariant sent = runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
            communicator.registerBulkSendCommand(SongCategory, 0, song, {}, etc::AlwaysYesChecker::instance(), {}, wire);
        });
        double seconds = wall.nsecsElapsed() / 1e9;
        sendCpu.push_back((cpuSeconds() - cpu) * 1000);
        if (sent.value<comm::BulkSendCommandResult>().error != comm::CommandErrorCode::NoError) {
            std::fprintf(stderr, "bench_bulk: send failed\n");
            return 1;
        }
        sendKBs.push_back(SongBytes / 1024.0 / seconds);

        cpu = cpuSeconds();
        wall.restart();
        const QVariant got = runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
            communicator.registerBulkReceiveCommand(SongCategory, 0, QString(), {}, wire);
        });
        seconds = wall.nsecsElapsed() / 1e9;
        receiveCpu.push_back((cpuSeconds() - cpu) * 1000);
        const auto r = got.value<comm::BulkReceiveCommandResult>();
        if (!r.succeeded || r.data != song) {
            std::fprintf(stderr, "bench_bulk: receive failed or differs\n");
            return 1;
        }
        receiveKBs.push_back(SongBytes / 1024.0 / seconds);
    }
    std::printf("300 KB song, %d runs each, medians over the virtual bus (Ferro-A1 simulator):\n", Runs);
    std::printf("  send:    %8.1f KB/s  %7.1f ms CPU per transfer\n", median(sendKBs), median(sendCpu));
    std::printf("  receive: %8.1f KB/s  %7.1f ms CPU per transfer\n", median(receiveKBs), median(receiveCpu));
    return 0;
}
