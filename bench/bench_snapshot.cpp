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
#include <vector>

using namespace qel::vkpr;

namespace {

// Each figure printed is the median of this many rounds.
constexpr int Runs = 3;

// Adds up the file sizes under dir and all its subfolders; this is the byte size of the files, not
// the disk blocks they take.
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
            // Indices run from firstIndex to firstIndex + count - 1 of each category.
            for (int i = c.firstIndex; i < c.firstIndex + c.count; ++i) {
                // An area is counted only when the memory has it and the store succeeds. Its name
                // is at most 8 letters of the category name plus the 1-based index, so index 0 is
                // named with "1".
                if (m.hasArea(number, i) && m.store(number, i, file::SampleDataFiles::areaPayload(c.category, i),
                                                    QStringLiteral("%1 %2").arg(c.category->upperName().left(8)).arg(i + 1)))
                    ++areas;
            }
        }
    });
    return areas;
}

// ms and outcome are filled even when the snapshot fails, so the caller can print outcome's text.
bool snapshot(comm::KeyboardCommunicator &communicator, file::Vault &vault, double *ms, comm::SnapshotTaker::Outcome *outcome)
{
    comm::SnapshotTaker taker(communicator, vault);
    QEventLoop loop;
    QObject::connect(&taker, &comm::SnapshotTaker::finished, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    wall.start();
    taker.start();
    // If start finishes at once, finished has already been emitted and quit has no loop to end;
    // calling exec then would wait forever.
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
    std::vector<double> firstMs, secondMs, backupMs, shares;
    comm::SnapshotTaker::Outcome first, second;
    qint64 firstUse = 0, secondUse = 0, backupBytes = 0;
    for (int run = 0; run < Runs; ++run) {
        // Each round starts from an empty Vault.
        QTemporaryDir dir;
        file::Vault vault(dir.path());
        double ms = 0;
        if (!snapshot(communicator, vault, &ms, &first)) {
            std::fprintf(stderr, "bench_snapshot: first snapshot failed: %s\n", qPrintable(first.text()));
            return 1;
        }
        firstMs.push_back(ms);
        firstUse = diskUse(dir.path());
        if (!snapshot(communicator, vault, &ms, &second)) {
            std::fprintf(stderr, "bench_snapshot: second snapshot failed: %s\n", qPrintable(second.text()));
            return 1;
        }
        secondMs.push_back(ms);
        // Only the growth the second snapshot causes beyond the first.
        secondUse = diskUse(dir.path()) - firstUse;
        // As a percentage: for example, 12,000 new bytes after a first snapshot of 4,000,000 bytes
        // gives 0.300.
        shares.push_back(100.0 * double(secondUse) / double(firstUse));

        QElapsedTimer wall;
        wall.start();
        // runToEnd runs the registration with its wiring and returns the command's result as a
        // QVariant, here converted to BulkReceiveCommandResult.
        const auto backup = benchsupport::runToEnd([&](const comm::KeyboardCommunicator::Wiring &wire) {
                                communicator.registerAllDataBulkReceiveCommand(QString(), wire);
                            }).value<comm::BulkReceiveCommandResult>();
        backupMs.push_back(wall.nsecsElapsed() / 1e6);
        if (!backup.succeeded) {
            std::fprintf(stderr, "bench_snapshot: backup failed\n");
            return 1;
        }
        // The bytes of the last round's backup; the same keyboard gives each round the same
        // content.
        backupBytes = backup.data.size();
    }
    using benchsupport::median;
    // Counts come from the last round's first snapshot.
    std::printf("full Ferro-B2 simulator (%d member areas stored, %d rows in the snapshot, %lld bytes of files), "
                "%d runs, medians, in-process:\n",
                stored, int(first.record.areas.size()), static_cast<long long>(first.record.totalSize()), Runs);
    std::printf("  first snapshot:  %8.0f ms, %lld bytes on disk\n", median(firstMs), static_cast<long long>(firstUse));
    std::printf("  second snapshot: %8.0f ms, %lld bytes on disk (%.3f %% of the first)\n", median(secondMs),
                static_cast<long long>(secondUse), median(shares));
    // A ratio above 1 means the snapshot took longer than the whole-memory backup.
    std::printf("  backup (%lld bytes): %6.0f ms; first snapshot / backup = %.2f, second / backup = %.2f\n",
                static_cast<long long>(backupBytes), median(backupMs), median(firstMs) / median(backupMs),
                median(secondMs) / median(backupMs));
    return 0;
}
