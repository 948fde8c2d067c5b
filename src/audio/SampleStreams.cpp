// Buffered sample access for the wave conversions.
#include "audio/SampleStreams.h"

namespace qel::vkpr::audio {

namespace {
constexpr int BufferBytes = 1 << 20;
}

SampleReader::SampleReader(QFile &file, qint64 from, qint64 to, int bytesPerSample)
    : file(file), position(from), end(to), width(bytesPerSample)
{
    file.seek(from);
}

qint64 SampleReader::decode(const char *b, int n)
{
    // 8-bit samples are unsigned: byte 0 decodes to −128 and byte 255 to 127.
    if (n == 1)
        return qint64(quint8(b[0])) - 128;
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v |= quint64(quint8(b[i])) << (8 * i);
    const int bits = 8 * n;
    const quint64 sign = quint64(1) << (bits - 1);
    // Sign-extends the low `bits`: for n = 2 and bytes FF FF, v = 0xFFFF, v ^ 0x8000 = 0x7FFF, and
    // 0x7FFF − 0x8000 wraps to −1.
    return qint64((v ^ sign) - sign);
}

bool SampleReader::read(qint64 &value)
{
    // Checked against the region end before the buffer, so a trailing partial sample is never
    // read.
    if (position + width > end)
        return false;
    if (buffer.size() - bufferPos < width) {
        // Keep a sample that straddles the buffer's end.
        const QByteArray rest = buffer.mid(bufferPos);
        // The file resumes right after the kept leftover bytes; after readBytes has moved the
        // file, this seek brings it back.
        const qint64 filePos = position + rest.size();
        if (file.pos() != filePos && !file.seek(filePos))
            return false;
        // Each refill is bounded by BufferBytes and by what is left of the region.
        buffer = rest + file.read(qMin<qint64>(BufferBytes, end - filePos));
        bufferPos = 0;
        if (buffer.size() < width)
            return false;
    }
    value = decode(buffer.constData() + bufferPos, width);
    bufferPos += width;
    position += width;
    return true;
}

QByteArray SampleReader::readBytes(qint64 count)
{
    count = qMin(count, end - position);
    QByteArray out = buffer.mid(bufferPos, int(qMin<qint64>(count, buffer.size() - bufferPos)));
    bufferPos += out.size();
    if (out.size() < count) {
        // When the buffer runs short, the remainder comes straight from the file and the buffer is
        // emptied; the next read then refills from `position`.
        file.seek(position + out.size());
        out += file.read(count - out.size());
        buffer.clear();
        bufferPos = 0;
    }
    position += out.size();
    return out;
}

SampleWriter::SampleWriter(QFile &file, int bytesPerSample) : file(file), width(bytesPerSample)
{
    buffer.reserve(BufferBytes);
}

SampleWriter::~SampleWriter()
{
    flush();
}

void SampleWriter::encode(qint64 value, char *out, int n)
{
    if (n == 1)
        value += 128;
    const quint64 v = quint64(value);
    // Writes the low n bytes, least significant first; higher bits are dropped.
    for (int i = 0; i < n; ++i)
        out[i] = char((v >> (8 * i)) & 0xFF);
}

void SampleWriter::write(qint64 value)
{
    char bytes[8];
    encode(value, bytes, width);
    buffer.append(bytes, width);
    if (buffer.size() >= BufferBytes)
        flush();
}

void SampleWriter::writeBytes(const QByteArray &bytes)
{
    buffer.append(bytes);
    if (buffer.size() >= BufferBytes)
        flush();
}

bool SampleWriter::flush()
{
    if (!buffer.isEmpty()) {
        // `failed` never resets, so every later flush also returns false.
        if (file.write(buffer) != buffer.size())
            failed = true;
        buffer.clear();
    }
    return !failed;
}

}
