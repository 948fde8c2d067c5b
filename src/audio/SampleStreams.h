// Sequential little-endian sample reading and writing through bounded buffers.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

namespace qel::vkpr::audio {

// Reads samples of 1 to 4 bytes from a file region; 8-bit samples are unsigned with offset 128,
// wider ones two's complement.
class SampleReader
{
public:
    SampleReader(QFile &file, qint64 from, qint64 to, int bytesPerSample);

    bool atEnd() const { return position >= end; }
    qint64 pos() const { return position; }
    // False when the file ends before the region does.
    bool read(qint64 &value);
    // Raw bytes (up to `count`); fewer at the end of the region or file.
    QByteArray readBytes(qint64 count);

    static qint64 decode(const char *bytes, int bytesPerSample);

private:
    QFile &file;
    qint64 position;
    const qint64 end;
    const int width;
    QByteArray buffer;
    int bufferPos = 0;
};

// Writes samples (a value truncated toward zero, 8-bit offset by 128, the low bytes) at the
// current position of a file.
class SampleWriter
{
public:
    SampleWriter(QFile &file, int bytesPerSample);
    ~SampleWriter();
    SampleWriter(const SampleWriter &) = delete;
    SampleWriter &operator=(const SampleWriter &) = delete;

    void write(qint64 value);
    void writeBytes(const QByteArray &bytes);
    // False when the file refused some bytes.
    bool flush();

    static void encode(qint64 value, char *out, int bytesPerSample);

private:
    QFile &file;
    const int width;
    QByteArray buffer;
    bool failed = false;
};

}
