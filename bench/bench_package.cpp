// Package speed and memory: saves a package of 100 entries (64 KiB files, as large as a rhythm gets),
// opens it again and reads every entry back; prints the time of each step and the peak resident memory.
#include "file/PackageFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

using qel::vkpr::file::PackageFile;

// Reads the peak resident memory of this process from the Linux process status file, in KiB as
// that file gives it, and returns -1 when the file cannot be opened or has no VmHWM line.
static long peakKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The vector is taken by value, so sorting it leaves the caller's list in run order. With an even
// count it returns the upper of the two middle values, e.g. index 2 of 4. Every caller passes runs
// (5) values, so it never indexes an empty vector.
static double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int entries = 100;
    const int size = 64 * 1024;
    const int runs = 5;
    QTemporaryDir dir;
    // Data that deflates about as well as real user data: short repeats with variation.
    quint32 seed = 12345;
    for (int i = 0; i < entries; ++i) {
        QByteArray bytes(size, '\0');
        for (int b = 0; b < size; ++b) {
            // A linear congruential step; the same seed gives the same inputs on every run of the
            // program.
            seed = seed * 1103515245u + 12345u;
            // Six bits of the top byte put every byte in 0..63, so deflate finds a small alphabet
            // but no long runs.
            bytes[b] = char((seed >> 24) & 0x3F);
        }
        QFile f(dir.filePath(QStringLiteral("%1.AC7").arg(i)));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != size)
            return 1;
    }
    // Taken after the inputs exist and before any package work, so the report can show how far
    // saving and reading raise the peak.
    const long before = peakKiB();
    std::vector<double> saveMs, openMs, readMs;
    qint64 archive = 0;
    for (int run = 0; run < runs; ++run) {
        // A new PackageFile each run, so the timed save never reuses what an earlier save left
        // behind.
        PackageFile package;
        package.modelName = QStringLiteral("Ferro-B2");
        for (int i = 0; i < entries; ++i)
            package.setElement(QStringLiteral("RHYTHM"), i, dir.filePath(QStringLiteral("%1.AC7").arg(i)));
        const QString path = dir.filePath(QStringLiteral("bench.PK7"));
        QElapsedTimer t;
        t.start();
        if (!package.save(path))
            return 1;
        saveMs.push_back(t.nsecsElapsed() / 1e6);
        // Overwritten every run; each run saves the same 100 files, so the last size stands for
        // all of them.
        archive = QFileInfo(path).size();

        PackageFile opened;
        t.restart();
        if (!opened.open(path))
            return 1;
        openMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        QByteArray bytes;
        for (int i = 0; i < entries; ++i) {
            // The size check also fails the run on an entry that came back short or long, not only
            // on a failed read.
            if (!opened.elementData(QStringLiteral("RHYTHM"), i, bytes) || bytes.size() != size)
                return 1;
        }
        readMs.push_back(t.nsecsElapsed() / 1e6);
    }
    out << QStringLiteral("package of %1 entries of %2 KiB (%3 MiB of data, archive %4 MiB), median of %5 runs\n")
               .arg(entries).arg(size / 1024).arg(entries * size / 1048576.0, 0, 'f', 2)
               .arg(archive / 1048576.0, 0, 'f', 2).arg(runs);
    out << QStringLiteral("  save:            %1 ms\n").arg(median(saveMs), 0, 'f', 1);
    out << QStringLiteral("  open (index):    %1 ms\n").arg(median(openMs), 0, 'f', 2);
    out << QStringLiteral("  read every entry %1 ms\n").arg(median(readMs), 0, 'f', 1);
    out << QStringLiteral("  peak resident:   %1 MiB (%2 MiB before the first save)\n")
               .arg(peakKiB() / 1024.0, 0, 'f', 1).arg(before / 1024.0, 0, 'f', 1);
    return 0;
}
