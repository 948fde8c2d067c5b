// Bounds-checked little-endian field access and the CRC-32 used by the user data file formats.
#include "file/FileBytes.h"

#include <zlib.h>

#include <algorithm>

namespace qel::vkpr::file {

namespace {
bool fits(const QByteArray &bytes, qint64 offset, qint64 size)
{
    // Written as size <= bytes.size() - offset so that offset + size cannot overflow: with 24
    // bytes, offset 20 size 4 fits and offset 21 does not.
    return offset >= 0 && size >= 0 && offset <= bytes.size() && size <= bytes.size() - offset;
}
quint8 at(const QByteArray &bytes, qint64 i)
{
    // Callers check fits first, so the narrowing to int index stays in range.
    return static_cast<quint8>(bytes.at(static_cast<int>(i)));
}
}

bool FileBytes::readLEU32(const QByteArray &bytes, qint64 offset, quint32 &value)
{
    if (!fits(bytes, offset, 4))
        return false;
    // The first byte is least significant: bytes 78 56 34 12 give 0x12345678.
    value = quint32(at(bytes, offset)) | quint32(at(bytes, offset + 1)) << 8
            | quint32(at(bytes, offset + 2)) << 16 | quint32(at(bytes, offset + 3)) << 24;
    return true;
}

bool FileBytes::readLE32(const QByteArray &bytes, qint64 offset, qint32 &value)
{
    quint32 u = 0;
    if (!readLEU32(bytes, offset, u))
        return false;
    // Same bits read as signed: FF FF FF FF gives -1.
    value = static_cast<qint32>(u);
    return true;
}

bool FileBytes::readLEU16(const QByteArray &bytes, qint64 offset, quint16 &value)
{
    if (!fits(bytes, offset, 2))
        return false;
    value = static_cast<quint16>(at(bytes, offset) | at(bytes, offset + 1) << 8);
    return true;
}

bool FileBytes::readBEU16(const QByteArray &bytes, qint64 offset, quint16 &value)
{
    if (!fits(bytes, offset, 2))
        return false;
    // The first byte is most significant here, unlike readLEU16.
    value = static_cast<quint16>(at(bytes, offset) << 8 | at(bytes, offset + 1));
    return true;
}

bool FileBytes::readBE16(const QByteArray &bytes, qint64 offset, qint16 &value)
{
    quint16 u = 0;
    if (!readBEU16(bytes, offset, u))
        return false;
    value = static_cast<qint16>(u);
    return true;
}

bool FileBytes::hasAt(const QByteArray &bytes, qint64 offset, const QByteArray &text)
{
    if (!fits(bytes, offset, text.size()))
        return false;
    // An empty text matches at any offset up to the end of the bytes.
    return std::equal(text.cbegin(), text.cend(), bytes.cbegin() + offset);
}

void FileBytes::appendLEU32(QByteArray &out, quint32 value)
{
    // Lowest byte first, the order readLEU32 reads back.
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

void FileBytes::appendLE32(QByteArray &out, qint32 value)
{
    appendLEU32(out, static_cast<quint32>(value));
}

quint32 FileBytes::crc32(const char *bytes, qint64 size)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    const auto *p = reinterpret_cast<const Bytef *>(bytes);
    while (size > 0) {
        // zlib takes uInt lengths, so large buffers go in 1 GiB pieces; a size of zero or less
        // skips the loop and returns zlib's empty-input value.
        const uInt chunk = static_cast<uInt>(std::min<qint64>(size, 1 << 30));
        crc = ::crc32(crc, p, chunk);
        p += chunk;
        size -= chunk;
    }
    return static_cast<quint32>(crc);
}

quint32 FileBytes::crc32(const QByteArray &bytes)
{
    return crc32(bytes.constData(), bytes.size());
}

}
