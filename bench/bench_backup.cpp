// Time and CPU time of a full backup (3.7 MB, 56 areas with their display pictures) and a full
// restore of it, against the simulated keyboard on the virtual bus; medians of several runs. The
// CPU time is the whole process's: program, bus and simulator together. The restore includes its
// one fixed 1000 ms pause after the first picture.
#include "CommandRun.h"
#include "SimulatedBench.h"
#include "comm/BulkReceiveCommandResult.h"
#include "comm/BulkSendCommandResult.h"
#include "comm/KeyboardCommunicator.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

using namespace qel::vkpr;
using benchsupport::cpuSeconds;
using benchsupport::median;
using benchsupport::runToEnd;

namespace {

constexpr int Runs = 5;

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchsupport::SimulatedBench bench(QStringLiteral("Ferro-B1"), "bench_backup");
    if (!bench.ready())
        return 1;
    comm::KeyboardCommunicator &communicator = bench.communicator();

    std::vector<double> backupMs, restoreMs, backupCpu, restoreCpu;
    QByteArray payload;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer wall;
        double cpu = cpuSeconds();
        wall.start();
        const auto got = runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
                             communicator.registerAllDataBulkReceiveCommand(QString(), wire);
                         }).value<comm::BulkReceiveCommandResult>();
        backupMs.push_back(wall.nsecsElapsed() / 1e6);
        backupCpu.push_back((cpuSeconds() - cpu) * 1000);
        if (!got.succeeded || (!payload.isEmpty() && got.data != payload)) {
            std::fprintf(stderr, "bench_backup: backup failed or differs\n");
            return 1;
        }
        payload = got.data;

        cpu = cpuSeconds();
        wall.restart();
        const auto sent = runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
                              communicator.registerAllDataBulkSendCommand(payload, QString(), wire);
                          }).value<comm::BulkSendCommandResult>();
        restoreMs.push_back(wall.nsecsElapsed() / 1e6);
        restoreCpu.push_back((cpuSeconds() - cpu) * 1000);
        if (sent.error != comm::CommandErrorCode::NoError) {
            std::fprintf(stderr, "bench_backup: restore failed\n");
            return 1;
        }
    }
    const double mb = payload.size() / 1e6;
    std::printf("whole memory (%d bytes, Ferro-B1 simulator), %d runs each, medians over the virtual bus:\n",
                int(payload.size()), Runs);
    std::printf("  backup:  %7.0f ms  (%5.2f MB/s)  %7.0f ms CPU\n", median(backupMs), mb / median(backupMs) * 1000,
                median(backupCpu));
    std::printf("  restore: %7.0f ms  (%5.2f MB/s)  %7.0f ms CPU  (1000 ms of it the keyboard's pause)\n",
                median(restoreMs), mb / median(restoreMs) * 1000, median(restoreCpu));
    return 0;
}
