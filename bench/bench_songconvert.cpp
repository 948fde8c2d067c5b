// Song conversion speed and memory: converts one MIDI file (by default the largest real fixture)
// repeatedly and prints the time per conversion and the process's peak resident memory.
#include "song/SongConverter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <vector>

using qel::vkpr::song::SongConverter;

// Peak resident memory in KiB from the Linux status file's VmHWM line, or -1 when it cannot be
// read.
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QString path = app.arguments().value(1);
    if (path.isEmpty()) {
        QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../song-fixtures/files"));
        // Sorting by size puts the largest file first, so with no argument the largest fixture is
        // used.
        const QFileInfoList files = dir.entryInfoList(QDir::Files, QDir::Size);
        if (files.isEmpty()) {
            out << "usage: bench_songconvert [FILE.mid] (or run tests/song/fetch-fixtures BUILD/song-fixtures)\n";
            return 2;
        }
        path = files.first().filePath();
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out << "cannot read " << path << '\n';
        return 2;
    }
    const QByteArray bytes = f.readAll();
    const long before = peakKiB();

    const int runs = 200;
    std::vector<double> ms;
    SongConverter::Output result;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        // The same bytes are converted every time; only the last run's output is kept for the
        // report.
        result = SongConverter::convertBytes(bytes, SongConverter::Kind::StandardMidiFile, path);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // After sorting, front is the fastest run, back the slowest, and index 100 of 200 the upper of
    // the two middle values.
    std::sort(ms.begin(), ms.end());
    out << "file        " << QFileInfo(path).fileName() << " (" << bytes.size() << " bytes)\n"
        << "result      " << result.result << ", song " << result.song.size() << " bytes\n"
        << "time/conv   min " << ms.front() << " ms, median " << ms[ms.size() / 2] << " ms, max " << ms.back()
        << " ms (" << runs << " runs)\n"
        << "peak RSS    " << peakKiB() << " KiB (" << before << " KiB before the first conversion)\n";
    // The exit status reports whether the last conversion gave result 0.
    return result.result == 0 ? 0 : 1;
}
