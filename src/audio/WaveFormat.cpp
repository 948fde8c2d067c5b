// The chunk walk of a WAV file and the canonical header.
#include "audio/WaveFormat.h"

#include <QDataStream>
#include <QFile>
#include <QIODevice>

namespace qel::vkpr::audio {

namespace {

// Reads the format of a PCM WAV file by walking its RIFF chunks, and builds the plain 44-byte
// header that describes such data. WaveFormat::read opens a file or takes a device and hands it to
// ChunkWalk. ChunkWalk checks the RIFF and WAVE tags, then reads chunk headers until it has seen
// both a "fmt " and a "data" chunk, in either order, skipping every other chunk. readFormat and
// run fill a scratch WaveFormat, which read copies into the object only when the walk succeeds.
// canonicalHeader writes the fields back as a PCM header through putLe.
constexpr quint16 PcmTag = 1;
constexpr quint16 ExtensibleTag = 0xFFFE;
// Bytes of an extensible header's extension: 2 of valid bits, 4 of channel mask and the 16-byte
// sub-format GUID; isPcmExtension accepts exactly this many.
constexpr int ExtensibleSize = 22;
// The sub-format GUID of PCM in an extensible header, after its leading 16-bit tag.
const char PcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, char(0x80), 0x00, 0x00, char(0xAA), 0x00, 0x38, char(0x9B), 0x71};

// A chunk ID is exactly four printable ASCII bytes; skipPadByte uses this to judge whether a chunk
// starts at a given position.
bool isChunkId(const QByteArray &id)
{
    if (id.size() != 4)
        return false;
    for (char c : id) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

class ChunkWalk
{
public:
    // The little-endian stream and the direct reads use the one device, so both advance the same
    // position; fileSize bounds every skip.
    explicit ChunkWalk(QIODevice &device) : device(device), in(&device), fileSize(device.size())
    {
        in.setByteOrder(QDataStream::LittleEndian);
    }

    bool run(WaveFormat &format)
    {
        if (device.read(4) != "RIFF")
            return false;
        qint32 riffSize = 0;
        in >> riffSize;
        // The declared RIFF size plus its 8 bytes of tag and size must fit in the file: a
        // 1044-byte file allows a RIFF size of at most 1036.
        if (in.status() != QDataStream::Ok || qint64(riffSize) >= fileSize - 7)
            return false;
        if (device.read(4) != "WAVE")
            return false;
        bool fmtSeen = false;
        bool dataSeen = false;
        // Stops once both chunks are seen, so later chunks are never read; a file that lacks one
        // of them runs out of bytes and fails the header check below.
        while (!(fmtSeen && dataSeen)) {
            const qint64 chunkStart = device.pos();
            const QByteArray id = device.read(4);
            qint32 size = 0;
            in >> size;
            // A size above 2^31 - 1 reads as negative and is refused, as is a short read at the
            // end of the file.
            if (id.size() != 4 || in.status() != QDataStream::Ok || size < 0)
                return false;
            if (id == "fmt ") {
                if (!readFormat(format, chunkStart, size))
                    return false;
                fmtSeen = true;
            } else if (id == "data") {
                format.dataSize = quint32(size);
                format.dataOffset = quint32(device.pos());
                // Position of the last data byte: data starting at offset 44 with 1000 bytes ends
                // at 1043.
                format.dataEnd = format.dataOffset + format.dataSize - 1;
                if (!skip(size))
                    return false;
                dataSeen = true;
            } else if (!skip(size)) {
                return false;
            }
            // An odd size may or may not be followed by a pad byte; skipPadByte decides from the
            // bytes that come next.
            if (size % 2 == 1)
                skipPadByte();
        }
        return true;
    }

private:
    bool skip(qint64 size)
    {
        const qint64 to = device.pos() + size;
        // Refuses a chunk that claims to run past the end of the file.
        return to <= fileSize && device.seek(to);
    }

    // Writers that follow the RIFF rule put a pad byte after an odd-sized chunk; others do not.
    // Take the pad only when no chunk starts right after the content but one starts after the pad.
    void skipPadByte()
    {
        const qint64 here = device.pos();
        // peek leaves the position where it is, so both tests look from the end of the content.
        if (isChunkId(device.peek(4)))
            return;
        const QByteArray ahead = device.peek(5);
        if (ahead.size() == 5 && ahead.at(0) == 0 && isChunkId(ahead.mid(1)))
            device.seek(here + 1);
    }

    bool readFormat(WaveFormat &format, qint64 chunkStart, qint32 size)
    {
        // 16 bytes is the plain PCM layout; 17 leaves a single byte, too few for the 2-byte
        // extension count, which any larger chunk must carry.
        if (size < 16 || size == 17 || !device.bytesAvailable())
            return false;
        format.formatPosition = quint32(device.pos());
        quint16 tag = 0, channels = 0, blockAlign = 0, bits = 0;
        quint32 rate = 0, byteRate = 0;
        in >> tag >> channels >> rate >> byteRate >> blockAlign >> bits;
        if (in.status() != QDataStream::Ok)
            return false;
        if (tag != PcmTag && tag != ExtensibleTag)
            return false;
        // Zeros would make every later division or sample walk meaningless.
        if (channels == 0 || rate == 0 || blockAlign == 0 || bits == 0)
            return false;
        // The byte rate must equal frames per second times bytes per frame: 44100 Hz with a 4-byte
        // frame needs 176400.
        if (quint64(blockAlign) * rate != byteRate)
            return false;
        // A frame holds at least its samples (it may carry padding after them).
        if (blockAlign < channels * ((bits + 7) / 8))
            return false;
        if (size != 16) {
            quint16 extension = 0;
            in >> extension;
            // After the 16 format bytes and the 2-byte count, the count must fill the rest of the
            // chunk exactly: a 40-byte chunk needs an extension of 22.
            if (in.status() != QDataStream::Ok || device.pos() != chunkStart + 8 + size - extension)
                return false;
            const QByteArray extra = device.read(extension);
            if (extra.size() != extension)
                return false;
            if (tag == ExtensibleTag && !isPcmExtension(extra))
                return false;
        } else if (tag == ExtensibleTag) {
            return false;
        }
        format.channels = channels;
        format.sampleRate = rate;
        format.blockAlign = blockAlign;
        format.bitsPerSample = bits;
        return true;
    }

    static bool isPcmExtension(const QByteArray &extra)
    {
        // valid bits (2), channel mask (4), then the sub-format GUID whose first two bytes are the tag.
        if (extra.size() != ExtensibleSize)
            return false;
        // Skips the 2-byte valid bits and the 4-byte channel mask; the GUID's first byte must be
        // the PCM tag, its second zero and its last 14 equal to PcmGuidTail.
        const QByteArray guid = extra.mid(6);
        return quint8(guid.at(0)) == PcmTag && guid.at(1) == 0 && guid.mid(2) == QByteArray(PcmGuidTail, 14);
    }

    QIODevice &device;
    QDataStream in;
    const qint64 fileSize;
};

void putLe(QByteArray &out, int at, quint32 value, int bytes)
{
    // Least significant byte first: 1036 is written as 0C 04 00 00.
    for (int i = 0; i < bytes; ++i)
        out[at + i] = char((value >> (8 * i)) & 0xFF);
}

}

int WaveFormat::read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CannotOpen;
    return read(file);
}

int WaveFormat::read(QIODevice &device)
{
    // The walk fills a scratch copy, so a rejected file leaves this object as it was.
    WaveFormat found;
    if (!ChunkWalk(device).run(found))
        return Rejected;
    *this = found;
    return Accepted;
}

QByteArray WaveFormat::canonicalHeader(quint32 dataSize, quint32 sampleRate, quint16 bitsPerSample, quint16 channels)
{
    // Rounds up to whole bytes: 12 or 16 bits take 2, and 20 or 24 take 3.
    const quint32 bytesPerSample = (bitsPerSample + 7u) / 8u;
    QByteArray h(CanonicalHeaderSize, '\0');
    h.replace(0, 4, "RIFF");
    // The RIFF size counts the 36 header bytes after this field plus the data: 1000 bytes of data
    // give 1036.
    putLe(h, 4, dataSize + 36, 4);
    h.replace(8, 8, "WAVEfmt ");
    putLe(h, 16, 16, 4);
    putLe(h, 20, 1, 2);
    putLe(h, 22, channels, 2);
    putLe(h, 24, sampleRate, 4);
    // Byte rate and block align follow from the rounded sample size: 44100 Hz, 2 channels and 16
    // bits give 176400 and 4.
    putLe(h, 28, sampleRate * channels * bytesPerSample, 4);
    putLe(h, 32, bytesPerSample * channels, 2);
    putLe(h, 34, bitsPerSample, 2);
    h.replace(36, 4, "data");
    putLe(h, 40, dataSize, 4);
    return h;
}

QByteArray WaveFormat::canonicalHeader() const
{
    return canonicalHeader(dataSize, sampleRate, bitsPerSample, channels);
}

}
