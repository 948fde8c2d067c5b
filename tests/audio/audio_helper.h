// Builders of hand-made WAV fixtures, sample readers and the independent sox checks of the audio tests.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace audiotest {

struct Fmt
{
    int tag = 1;
    int channels = 2;
    int rate = 44100;
    int bits = 16;
    int blockAlign = -1; // -1: channels × bytes per sample
    int byteRate = -1;   // -1: rate × block align
};

QByteArray le16(int v);
QByteArray le32(qint64 v);
QByteArray chunk(const QByteArray &id, const QByteArray &content, bool pad = false);
// The 16-byte content of a "fmt " chunk (plus `extra` bytes, e.g. an extension size).
QByteArray fmtContent(const Fmt &fmt, const QByteArray &extra = {});
// "RIFF" size "WAVE" and the chunks; riffSize -1: the right one.
QByteArray riff(const QList<QByteArray> &chunks, qint64 riffSize = -1);
// A whole file: canonical fmt chunk then the data chunk.
QByteArray wav(const Fmt &fmt, const QByteArray &data);
// Interleaved little-endian samples of `bytes` each (8-bit: given as unsigned values).
QByteArray samples(const std::vector<qint64> &values, int bytes);
std::vector<qint64> readSamples(const QString &path, int bytes, int headerSize = 44);

QString writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

bool hasSox();
// `sox ARGS`; fails the running test on a non-zero exit.
QByteArray runSox(const QStringList &args, const QString &program = QStringLiteral("sox"));
struct SoxInfo
{
    int rate = 0, channels = 0, bits = 0;
    qint64 frames = 0;
};
SoxInfo soxInfo(const QString &path);
// RMS level in dBFS and the rough frequency (Hz) of a file's first channel, measured by sox.
struct SoxStat
{
    double rmsDb = 0;
    double frequency = 0;
};
SoxStat soxStat(const QString &path);

// Real WAV files from Debian packages (and sox-made variants); empty when they cannot be had.
QString fixturesDir();

}
