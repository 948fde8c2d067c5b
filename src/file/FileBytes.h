// Bounds-checked little-endian field access and the CRC-32 used by the user data file formats.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace qel::vkpr::file {

class FileBytes
{
public:
    // Each reader returns false (and leaves `value` alone) when the field does not lie wholly
    // inside `bytes`; files are outside input, so no offset is trusted.
    static bool readLE32(const QByteArray &bytes, qint64 offset, qint32 &value);
    static bool readLEU32(const QByteArray &bytes, qint64 offset, quint32 &value);
    static bool readLEU16(const QByteArray &bytes, qint64 offset, quint16 &value);
    static bool readBEU16(const QByteArray &bytes, qint64 offset, quint16 &value);
    static bool readBE16(const QByteArray &bytes, qint64 offset, qint16 &value);
    // True when `text` lies at `offset` (all of it inside `bytes`).
    static bool hasAt(const QByteArray &bytes, qint64 offset, const QByteArray &text);

    static void appendLE32(QByteArray &out, qint32 value);
    static void appendLEU32(QByteArray &out, quint32 value);

    // CRC-32 of ISO-HDLC (zlib's); 0 for no bytes.
    static quint32 crc32(const char *bytes, qint64 size);
    static quint32 crc32(const QByteArray &bytes);
};

}
