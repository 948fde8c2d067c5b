// Fixture builders and sox checks for the audio tests.
#include "audio_helper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>

namespace audiotest {

// Keeps the low 16 bits, low byte first: 0x1234 gives the bytes 34 12.
QByteArray le16(int v)
{
    QByteArray b(2, '\0');
    b[0] = char(v & 0xFF);
    b[1] = char((v >> 8) & 0xFF);
    return b;
}

// Four bytes, low byte first; bits above 32 are dropped, so callers can write any size field,
// right or wrong.
QByteArray le32(qint64 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// The size field counts only the content; with pad set, odd content gets one zero byte after it,
// so "abc" becomes 4 + 4 + 3 + 1 = 12 bytes.
QByteArray chunk(const QByteArray &id, const QByteArray &content, bool pad)
{
    QByteArray c = id + le32(content.size()) + content;
    if (pad && content.size() % 2)
        c.append('\0');
    return c;
}

QByteArray fmtContent(const Fmt &f, const QByteArray &extra)
{
    // A negative field is derived: 2 channels of 24 bits give a block align of 2 × 3 = 6 and, at
    // 44100 Hz, a byte rate of 264600; 12 bits round up to 2 bytes.
    const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * ((f.bits + 7) / 8);
    const qint64 byteRate = f.byteRate >= 0 ? f.byteRate : qint64(f.rate) * align;
    // Field order of the WAVE format block: tag, channels, rate, byte rate, block align, bits,
    // then any extra bytes as given.
    return le16(f.tag) + le16(f.channels) + le32(f.rate) + le32(byteRate) + le16(align) + le16(f.bits) + extra;
}

QByteArray riff(const QList<QByteArray> &chunks, qint64 riffSize)
{
    QByteArray body = "WAVE";
    for (const QByteArray &c : chunks)
        body += c;
    // The default size is the body from "WAVE" on, which is the file length minus 8; a given
    // riffSize is written as it is.
    return "RIFF" + le32(riffSize >= 0 ? riffSize : body.size()) + body;
}

QByteArray wav(const Fmt &fmt, const QByteArray &data)
{
    // With the 16-byte fmt content the header is 12 + 24 + 8 = 44 bytes, the default headerSize of
    // readSamples; odd-length data is not padded.
    return riff({chunk("fmt ", fmtContent(fmt)), chunk("data", data)});
}

// Each value gives its low `bytes` bytes, so negatives land in two's complement: -1 at 2 bytes is
// FF FF.
QByteArray samples(const std::vector<qint64> &values, int bytes)
{
    QByteArray out;
    for (qint64 v : values)
        for (int i = 0; i < bytes; ++i)
            out.append(char((quint64(v) >> (8 * i)) & 0xFF));
    return out;
}

std::vector<qint64> readSamples(const QString &path, int bytes, int headerSize)
{
    const QByteArray all = readFile(path).mid(headerSize);
    std::vector<qint64> out;
    // A trailing partial sample is left out.
    for (int at = 0; at + bytes <= all.size(); at += bytes) {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= quint64(quint8(all[at + i])) << (8 * i);
        // 8-bit samples stay unsigned, 0 to 255.
        if (bytes == 1) {
            out.push_back(qint64(v));
            continue;
        }
        // Sign extension by flipping and subtracting the top bit: at 2 bytes 0xFFFF gives 0x7FFF −
        // 0x8000 = −1, while 0x1234 stays 4660.
        const quint64 sign = quint64(1) << (8 * bytes - 1);
        out.push_back(qint64((v ^ sign) - sign));
    }
    return out;
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A file that cannot be opened or fully written ends the whole test run; returning the path
    // lets a call sit inside another call's arguments.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A missing or unreadable file reads as empty, so a comparison with expected bytes fails
    // instead of aborting.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool hasSox()
{
    return !QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty();
}

QByteArray runSox(const QStringList &args, const QString &program)
{
    QProcess p;
    p.start(program, args);
    // Waits up to 120 s; a timeout, crash or non-zero exit logs a warning, and the output is
    // returned either way.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        qWarning("sox %s failed: %s", qPrintable(args.join(' ')), p.readAllStandardError().constData());
    // Both streams are returned together, so the parsers find a field whichever stream sox wrote
    // it to.
    return p.readAllStandardOutput() + p.readAllStandardError();
}

SoxInfo soxInfo(const QString &path)
{
    SoxInfo info;
    const QString text = QString::fromUtf8(runSox({QStringLiteral("--i"), path}));
    const auto field = [&](const QString &name) {
        // Matches a "Name : value" line at a line start and takes the first word after the colon;
        // an absent field gives an empty string and so 0.
        const QRegularExpression re(QStringLiteral("^%1\\s*:\\s*(\\S+)").arg(name), QRegularExpression::MultilineOption);
        return re.match(text).captured(1);
    };
    info.rate = field(QStringLiteral("Sample Rate")).toInt();
    info.channels = field(QStringLiteral("Channels")).toInt();
    // Precision reads like "16-bit"; dropping the suffix leaves 16.
    info.bits = field(QStringLiteral("Precision")).remove(QStringLiteral("-bit")).toInt();
    const QRegularExpression frames(QStringLiteral("= (\\d+) samples"));
    info.frames = frames.match(text).captured(1).toLongLong();
    return info;
}

SoxStat soxStat(const QString &path)
{
    // remix 1 keeps the first channel only, and -n sends the audio nowhere, so stat only measures.
    const QString text = QString::fromUtf8(runSox({path, QStringLiteral("-n"), QStringLiteral("remix"),
                                                   QStringLiteral("1"), QStringLiteral("stat")}));
    const auto value = [&](const QString &name) {
        // The names are matched literally, their inner runs of spaces included.
        const QRegularExpression re(QStringLiteral("%1:\\s*(\\S+)").arg(QRegularExpression::escape(name)));
        return re.match(text).captured(1).toDouble();
    };
    SoxStat s;
    // Amplitude to dBFS: an RMS of 0.5 gives about −6.02 dB; the floor of 1e-12 turns silence into
    // −240 dB instead of minus infinity.
    s.rmsDb = 20 * std::log10(qMax(value(QStringLiteral("RMS     amplitude")), 1e-12));
    s.frequency = value(QStringLiteral("Rough   frequency"));
    return s;
}

QString fixturesDir()
{
    // One attempt per process: after a failed fetch, every later call returns the empty string
    // without trying again.
    static QString dir;
    static bool tried = false;
    if (tried)
        return dir;
    tried = true;
    const QString dest = QStringLiteral(VK_BUILD_DIR "/audio-fixtures");
    const QString script = QFileInfo(QStringLiteral(VK_TEST_DATA_DIR)).path() + QStringLiteral("/fetch-fixtures");
    QProcess fetch;
    fetch.setProcessChannelMode(QProcess::MergedChannels);
    fetch.start(QStringLiteral("bash"), {script, dest});
    // Up to ten minutes for the fetch; the merged output goes into the warning.
    if (!fetch.waitForFinished(600000) || fetch.exitCode() != 0) {
        qWarning("audio fixtures unavailable: %s", fetch.readAll().constData());
        return dir;
    }
    dir = dest;
    return dir;
}

}
