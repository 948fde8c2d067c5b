// A snapshot of a full simulated Ferro-B2 (every area of every category occupied) into an empty
// Vault, then again of the unchanged keyboard, beside a whole-memory backup in the same run: wall
// times, their ratio, and the disk use of the second snapshot as a share of the first. In-process,
// over the virtual bus with the real time limits.
#include "CommandRun.h"
#include "SimulatedBench.h"

#include "Keyboard.h"
#include "Memory.h"

#include "comm/BulkReceiveCommandResult.h"
#include "comm/SnapshotTaker.h"
#include "data/CategoryAreas.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/SampleDataFiles.h"
#include "file/Vault.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <cstdio>

using namespace qel::vkpr;

namespace {

qint64 diskUse(const QString &dir)
{
    qint64 bytes = 0;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += QFileInfo(it.next()).size();
    return bytes;
}

// Every area of every category the profile holds (banks and sets through their members), with
// data as large as the keyboard takes for the big categories.
int fillEverything(sim::Keyboard &kb)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    int areas = 0;
    kb.editMemory([&](sim::Memory &m) {
        for (const data::CategoryAreas &c : profile->categoryAreas()) {
            const int number = c.category->number();
            for (int i = c.firstIndex; i < c.firstIndex + c.count; ++i) {
                if (m.hasArea(number, i) && m.store(number, i, file::SampleDataFiles::areaPayload(c.category, i),
                                                    QStringLiteral("%1 %2").arg(c.category->upperName().left(8)).arg(i + 1)))
                    ++areas;
            }
        }
    });
    return areas;
}

bool snapshot(comm::KeyboardCommunicator &communicator, file::Vault &vault, double *ms, comm::SnapshotTaker::Outcome *outcome)
{
    comm::SnapshotTaker taker(communicator, vault);
    QEventLoop loop;
    QObject::connect(&taker, &comm::SnapshotTaker::finished, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    taker.start();
    if (!taker.isFinished())
        loop.exec();
    *ms = wall.nsecsElapsed() / 1e6;
    *outcome = taker.outcome();
    return outcome->ok;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchsupport::SimulatedBench bench(QStringLiteral("Ferro-B2"), "bench_snapshot");
    if (!bench.ready())
        return 1;
    comm::KeyboardCommunicator &communicator = bench.communicator();
    const int stored = fillEverything(bench.simulated().keyboard());
    QTemporaryDir dir;
    file::Vault vault(dir.path());

    double firstMs = 0, secondMs = 0;
    comm::SnapshotTaker::Outcome first, second;
    if (!snapshot(communicator, vault, &firstMs, &first)) {
        std::fprintf(stderr, "bench_snapshot: first snapshot failed: %s\n", qPrintable(first.text()));
        return 1;
    }
    const qint64 afterFirst = diskUse(dir.path());
    if (!snapshot(communicator, vault, &secondMs, &second)) {
        std::fprintf(stderr, "bench_snapshot: second snapshot failed: %s\n", qPrintable(second.text()));
        return 1;
    }
    const qint64 secondUse = diskUse(dir.path()) - afterFirst;

    QElapsedTimer wall;
    wall.start();
    const auto backup = benchsupport::runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
                            communicator.registerAllDataBulkReceiveCommand(QString(), wire);
                        }).value<comm::BulkReceiveCommandResult>();
    const double backupMs = wall.nsecsElapsed() / 1e6;
    if (!backup.succeeded) {
        std::fprintf(stderr, "bench_snapshot: backup failed\n");
        return 1;
    }

    std::printf("full Ferro-B2 simulator (%d member areas stored, %d rows in the snapshot, %lld bytes of files), in-process:\n",
                stored, int(first.record.areas.size()), static_cast<long long>(first.record.totalSize()));
    std::printf("  first snapshot:  %8.0f ms, %lld bytes on disk\n", firstMs, static_cast<long long>(afterFirst));
    std::printf("  second snapshot: %8.0f ms, %lld bytes on disk (%.3f %% of the first)\n", secondMs,
                static_cast<long long>(secondUse), 100.0 * double(secondUse) / double(afterFirst));
    std::printf("  backup (%d bytes): %6.0f ms; snapshot / backup = %.2f\n", int(backup.data.size()), backupMs,
                firstMs / backupMs);
    return 0;
}
