// Sample-rate conversion speed and memory: 48 kHz 16-bit stereo to 44.1 kHz with the standard and
// the high-quality converter and with `sox in.wav -r 44100 out.wav`, each in its own process, for
// 10 seconds and 10 minutes of input: wall time, processor time (steadier than wall time on a busy
// machine), peak resident memory and the ratios to sox.
// Usage: bench_resample [WORK_DIR]   (needs sox; writes about 450 MB into WORK_DIR)
#include "audio/HighQualityResampler.h"
#include "audio/SamplingFormatConverter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace qel::vkpr::audio;

namespace {

struct Run
{
    double seconds = 0;
    // Taken from the child's rusage; seconds and microseconds are summed separately in measure.
    double cpuSeconds = 0; // user + system
    // ru_maxrss, which Linux reports in KiB; the table divides it by 1024 for MiB.
    long peakKiB = 0;
    bool ok = false;
};

// Runs a program and waits for it; its wall time and peak resident memory.
Run measure(const QStringList &command)
{
    // The byte arrays own the strings that argv points into. They are filled completely before
    // argv is built, so no pointer is left dangling by a reallocation.
    std::vector<QByteArray> args;
    for (const QString &a : command)
        args.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    QElapsedTimer clock;
    clock.start();
    // In the child, execvp replaces the process. If it fails, _exit(127) ends the child without
    // running this process's exit handlers, and the nonzero status marks the Run as failed.
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this child alone, so the figures never include the benchmark
    // process or earlier children.
    wait4(pid, &status, 0, &usage);
    Run r;
    // Wall time includes the fork and the exec as well as the work itself.
    r.seconds = clock.nsecsElapsed() / 1e9;
    // The microsecond parts may add up to more than a second; dividing the sum by 1e6 still gives
    // the right total.
    r.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
                   + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.peakKiB = usage.ru_maxrss;
    // Only a normal exit with status 0 counts as success; a signal, exec failure (127) or
    // converter error does not.
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// Any quality other than "high" selects the standard converter. convert's return value becomes the
// child's exit status, which measure reads as success only when it is 0.
int convertInChild(const QString &quality, const QString &in, const QString &out)
{
    std::unique_ptr<AbstractResampler> converter;
    if (quality == QLatin1String("high"))
        converter = std::make_unique<HighQualityResampler>();
    else
        converter = std::make_unique<SamplingFormatConverter>();
    return converter->convert(in, out, 44100);
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The program runs itself again with --convert, so each converter has its own process and
    // measure gets that converter's own peak memory.
    if (args.value(1) == QLatin1String("--convert"))
        return convertInChild(args.value(2), args.value(3), args.value(4));

    QTextStream out(stdout);
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty()) {
        out << "bench_resample needs sox\n";
        return 2;
    }
    // With a WORK_DIR argument, the temporary folder is created inside it. The folder and anything
    // left in it go when temp is destroyed.
    QTemporaryDir temp(args.size() > 1 ? args.at(1) + QStringLiteral("/bench_resample-XXXXXX") : QString());
    const QDir dir(temp.path());
    const QString self = QCoreApplication::applicationFilePath();

    out << "48000 Hz 16-bit stereo -> 44100 Hz\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg(QStringLiteral("input"), -8)
               .arg(QStringLiteral("converter"), -10)
               .arg(QStringLiteral("wall s"), 9)
               .arg(QStringLiteral("cpu s"), 9)
               .arg(QStringLiteral("peak MiB"), 9)
               .arg(QStringLiteral("vs sox (wall, cpu, memory)"));
    // Index 0 holds the 10 s input and index 1 the 600 s input, matching lengths.
    long peakStandard[2] = {0, 0}, peakHigh[2] = {0, 0};
    const int lengths[2] = {10, 600};
    for (int l = 0; l < 2; ++l) {
        const QString in = dir.filePath(QStringLiteral("in-%1.wav").arg(lengths[l]));
        // A tone sweep with some noise: every converter does its full work on it.
        const Run made = measure({sox, QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("48000"),
                                  QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-c"), QStringLiteral("2"), in,
                                  QStringLiteral("synth"), QString::number(lengths[l]), QStringLiteral("sine"),
                                  QStringLiteral("100-20000"), QStringLiteral("vol"), QStringLiteral("0.5")});
        if (!made.ok) {
            out << "cannot make the input with sox\n";
            return 1;
        }
        // sox runs first, because both converter lines report their times and memory as multiples
        // of this run.
        const Run soxRun = measure({sox, in, QStringLiteral("-r"), QStringLiteral("44100"), dir.filePath(QStringLiteral("sox.wav"))});
        const Run standard = measure({self, QStringLiteral("--convert"), QStringLiteral("standard"), in, dir.filePath(QStringLiteral("std.wav"))});
        const Run high = measure({self, QStringLiteral("--convert"), QStringLiteral("high"), in, dir.filePath(QStringLiteral("hq.wav"))});
        // Recorded even when the run failed, so the closing ratio uses whatever peak the child
        // reached.
        peakStandard[l] = standard.peakKiB;
        peakHigh[l] = high.peakKiB;
        const auto line = [&](const QString &name, const Run &r) {
            out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                       .arg(QStringLiteral("%1 s").arg(lengths[l]), -8)
                       .arg(name, -10)
                       .arg(r.seconds, 9, 'f', 2)
                       .arg(r.cpuSeconds, 9, 'f', 2)
                       .arg(r.peakKiB / 1024.0, 9, 'f', 1)
                       .arg(r.ok ? QStringLiteral("%1x, %2x, %3x")
                                       .arg(r.seconds / soxRun.seconds, 0, 'f', 2)
                                       .arg(r.cpuSeconds / soxRun.cpuSeconds, 0, 'f', 2)
                                       .arg(double(r.peakKiB) / soxRun.peakKiB, 0, 'f', 2)
                                 : QStringLiteral("FAILED"));
        };
        line(QStringLiteral("sox"), soxRun);
        line(QStringLiteral("standard"), standard);
        line(QStringLiteral("high"), high);
        // Outputs and input are removed before the next length. Only one length's files exist at a
        // time: the 600 s input is 600 × 48000 × 4 = 115.2 MB, plus three outputs of about 106 MB
        // each, roughly the 450 MB the usage line mentions.
        for (const char *f : {"sox.wav", "std.wav", "hq.wav"})
            QFile::remove(dir.filePath(QString::fromLatin1(f)));
        QFile::remove(in);
    }
    // The ratio shows how peak memory grows with input length. For example, 40 MiB at 600 s over
    // 20 MiB at 10 s prints 2.00, and 1.00 means the peak does not depend on length.
    out << QStringLiteral("peak memory 10 min / 10 s: standard %1x, high %2x\n")
               .arg(double(peakStandard[1]) / peakStandard[0], 0, 'f', 2)
               .arg(double(peakHigh[1]) / peakHigh[0], 0, 'f', 2);
    return 0;
}
