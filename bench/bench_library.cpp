// Library index speed and memory: a cold scan of 10,000 user data files and the unchanged (warm)
// scan after it; then search over 100,000 entries as a user types a name, one query per keystroke;
// the resident memory with that index open.
#include "data/KeyboardInfo.h"
#include "data/Profile14Info.h"
#include "data/RhythmDataCategory.h"
#include "data/SongDataCategory.h"
#include "file/AbstractFile.h"
#include "file/KeyboardCopies.h"
#include "file/LibraryIndex.h"
#include "file/LibraryScanner.h"
#include "file/SampleDataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <ctime>

#include <algorithm>
#include <vector>

using namespace qel::vkpr;

// Returns the first number after `field` in the process status file, in kB; -1 when the file
// cannot be opened or no line starts with `field`.
static long statusKiB(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// CPU time of this process: on a busy machine it tells what a keystroke costs when wall time cannot.
static double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Milliseconds of CPU time used by all threads of the process since it started.
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Only called on filled vectors: 5 warm scans, 40 keystrokes, 5 refreshes.
static double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    // The profile is made current before the categories and sample payload are used, since they
    // are built against the current profile.
    data::KeyboardInfo::setCurrentProfile(data::Profile14Info::instance());
    const QList<data::DataCategory *> categories{data::RhythmDataCategory::instance(), data::SongDataCategory::instance()};
    QTemporaryDir dir;

    // 10,000 files in 100 folders; every content distinct (the sample is stamped with its number).
    const int files = 10000;
    const QByteArray sample = file::SampleDataFiles::areaPayload(data::RhythmDataCategory::instance(), 0);
    for (int i = 0; i < files; ++i) {
        // Folder number is the file number divided by 100: files 0 to 99 go in f0, file 250 in f2,
        // giving 100 folders.
        const QString folder = dir.filePath(QStringLiteral("data/f%1").arg(i / 100));
        QDir().mkpath(folder);
        QByteArray payload = sample;
        // The last 8 bytes become the decimal of 10,000,000 + i, always 8 digits here, so the size
        // is unchanged and every file differs; file 42 ends in "10000042".
        payload.replace(payload.size() - 8, 8, QByteArray::number(10000000 + i));
        const QSharedPointer<file::AbstractFile> made = data::RhythmDataCategory::instance()->createFile();
        made->setData(payload);
        QByteArray bytes;
        // A nonzero result from serialise is treated as failure and stops the run.
        if (made->serialise(bytes) != 0)
            return 1;
        QFile f(QDir(folder).filePath(QStringLiteral("Rhythm %1.AC7").arg(i)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }
    file::LibraryIndex index;
    // The index file lies inside the temporary folder, so it vanishes with it when the program
    // ends.
    if (!index.open(dir.filePath(QStringLiteral("Vault/library.sqlite"))))
        return 1;
    file::LibraryScanner scanner(index, categories);
    QElapsedTimer timer;
    timer.start();
    file::LibraryScanner::Report cold;
    // A failed cold scan stops the run; `cold` collects how many files were seen and which were
    // skipped.
    if (!scanner.scan({dir.filePath(QStringLiteral("data"))}, &cold))
        return 1;
    const double coldMs = timer.nsecsElapsed() / 1e6;
    // Process CPU since start, so it also includes writing the 10,000 files, hence "so far" in the
    // report.
    const double coldCpu = cpuMs();
    std::vector<double> warmMs;
    for (int run = 0; run < 5; ++run) {
        timer.restart();
        file::LibraryScanner::Report warm;
        scanner.scan({dir.filePath(QStringLiteral("data"))}, &warm);
        warmMs.push_back(timer.nsecsElapsed() / 1e6);
        // A warm scan over unchanged files must read none; any read means unchanged files were not
        // recognised, and the run stops.
        if (warm.filesRead != 0)
            return 1;
    }
    out << QStringLiteral("scan of %1 files: cold %2 ms (process CPU so far %3 ms, %4 skipped), warm %5 ms (median of 5)\n")
               .arg(cold.filesSeen).arg(coldMs, 0, 'f', 0).arg(coldCpu, 0, 'f', 0).arg(cold.skipped.size()).arg(median(warmMs), 0, 'f', 1);

    // 100,000 entries: 1,000 packages of 100 areas each, names from a small vocabulary.
    const char *const words[] = {"Groove", "Bossa", "Samba", "Ballad", "Rock", "Waltz", "Swing", "Funk", "Latin", "Pop"};
    // All 1,000 packages go in one transaction, closed by the commit below.
    index.begin();
    for (int p = 0; p < 1000; ++p) {
        QList<file::LibraryIndex::Entry> entries;
        const QString package = QStringLiteral("/music/gigs/set %1.PK7").arg(p);
        for (int a = 0; a < 100; ++a) {
            file::LibraryIndex::Entry e;
            // n runs from 0 to 99,999, one distinct number per entry.
            const int n = p * 100 + a;
            e.place = QStringLiteral("%1#%2.AC7").arg(package).arg(a);
            e.kind = QStringLiteral("package");
            // The hash depends only on n, kept below 1,000,003, written in hex and left-padded
            // with '0' to 64 characters.
            e.hash = QString::number(n * 2654435761u % 1000003u, 16).rightJustified(64, QLatin1Char('0'));
            // Area indices divisible by 5 are songs: 20 of each package's 100 entries, the other
            // 80 rhythms.
            e.category = (a % 5) ? QStringLiteral("RHYTHM") : QStringLiteral("SONG");
            e.model = QStringLiteral("Ferro-B1");
            // Names repeat across entries; n = 1,234 gives words[4] and 1,234 % 997 = 237, "Rock
            // 237".
            e.name = QStringLiteral("%1 %2").arg(QLatin1String(words[n % 10])).arg(n % 997);
            e.size = 4000 + n % 3000;
            entries << e;
        }
        index.putFile(package, file::LibraryIndex::FileState{1, 1}, entries);
    }
    index.commit();
    const QString typed = QStringLiteral("samba 42");
    std::vector<double> keyMs, keyCpuMs;
    for (int run = 0; run < 5; ++run) {
        // Each keystroke searches the prefix typed so far: "s", "sa", up to "samba 42", so 8
        // queries per run and 40 samples over 5 runs.
        for (int k = 1; k <= typed.size(); ++k) {
            timer.restart();
            const double cpu = cpuMs();
            const auto found = index.search(typed.left(k));
            keyCpuMs.push_back(cpuMs() - cpu);
            keyMs.push_back(timer.nsecsElapsed() / 1e6);
            // Only the first run prints per-keystroke counts; the later runs add samples only.
            if (run == 0)
                out << QStringLiteral("  \"%1\": %2 found, CPU %3 ms\n").arg(typed.left(k)).arg(found.size()).arg(keyCpuMs.back(), 0, 'f', 2);
        }
    }
    timer.restart();
    // Timed once, after the search runs, over everything indexed so far.
    const auto dupes = index.duplicates();
    const double dupesMs = timer.nsecsElapsed() / 1e6;
    out << QStringLiteral("search over %1 entries, typing \"%2\": median %3 ms per keystroke (CPU %4 ms), slowest %5 ms (CPU %6 ms); duplicates %7 ms\n")
               .arg(index.entryCount()).arg(typed).arg(median(keyMs), 0, 'f', 2).arg(median(keyCpuMs), 0, 'f', 2)
               .arg(*std::max_element(keyMs.begin(), keyMs.end()), 0, 'f', 2)
               .arg(*std::max_element(keyCpuMs.begin(), keyCpuMs.end()), 0, 'f', 2).arg(dupesMs, 0, 'f', 0);

    // The keyboard pane's marks: 30 snapshots of a keyboard with 1,000 areas each, half of whose
    // contents lie in the packages above; what a refresh after a scan reads.
    index.begin();
    for (int s = 0; s < 30; ++s) {
        QList<file::LibraryIndex::Entry> entries;
        const QString record = QStringLiteral("/music/Vault/snapshots/20261201-%1.json").arg(100000 + s);
        for (int a = 0; a < 1000; ++a) {
            file::LibraryIndex::Entry e;
            // n = a × 100 is the number of entry 0 of package a, so with the same formula the hash
            // matches that entry.
            const int n = a * 100;  // a content some package holds
            e.place = QStringLiteral("snapshot:20261201-%1/RHYTHM/%2").arg(100000 + s).arg(a + 1);
            e.kind = QStringLiteral("snapshot");
            // Odd areas share a package entry's hash; even areas get a hash of the snapshot and
            // area numbers padded with 'f', which contains '-' and so matches no package's hex
            // hash.
            e.hash = (a % 2) ? QString::number(n * 2654435761u % 1000003u, 16).rightJustified(64, QLatin1Char('0'))
                             : QStringLiteral("%1-%2").arg(s).arg(a).rightJustified(64, QLatin1Char('f'));
            e.category = QStringLiteral("RHYTHM");
            e.model = QStringLiteral("Ferro-B1");
            e.name = QStringLiteral("Area %1").arg(a + 1);
            e.size = 4000;
            entries << e;
        }
        // Each snapshot record is stored as one file of 1,000 entries, in one transaction with the
        // others.
        index.putFile(record, file::LibraryIndex::FileState{1, 1}, entries);
    }
    index.commit();
    std::vector<double> marksMs, marksCpuMs;
    int onComputer = 0;
    for (int run = 0; run < 5; ++run) {
        timer.restart();
        const double cpu = cpuMs();
        file::KeyboardCopies copies;
        // Each refresh builds a new `KeyboardCopies` and loads it from the index for this model
        // and category; the load is what is timed.
        copies.load(index, QStringLiteral("Ferro-B1"), QStringLiteral("RHYTHM"));
        marksCpuMs.push_back(cpuMs() - cpu);
        marksMs.push_back(timer.nsecsElapsed() / 1e6);
        onComputer = 0;
        // The count is redone each run; the printed value is the last run's.
        for (int a = 1; a <= 1000; ++a)
            onComputer += copies.stateOf(QStringLiteral("RHYTHM"), a, QStringLiteral("Area %1").arg(a)) == file::KeyboardCopies::OnComputer;
    }
    out << QStringLiteral("pane marks from %1 snapshot areas: %2 ms per refresh (CPU %3 ms; median of 5), %4 of 1000 areas on the computer\n")
               .arg(30 * 1000).arg(median(marksMs), 0, 'f', 1).arg(median(marksCpuMs), 0, 'f', 1).arg(onComputer);
    // VmRSS is current resident memory and VmHWM its peak, both in kB, divided by 1024 for MiB.
    out << QStringLiteral("memory with the index open: resident %1 MiB, peak %2 MiB\n")
               .arg(statusKiB("VmRSS:") / 1024.0, 0, 'f', 1).arg(statusKiB("VmHWM:") / 1024.0, 0, 'f', 1);
    return 0;
}
