// The simulator's packing of its whole user memory into the backup stream.
#include "MemoryImage.h"

#include "Memory.h"
#include "Model.h"
#include "Wire.h"

#include <QtEndian>

namespace qel::vkpr::sim {

namespace {

const QByteArray Magic = QByteArrayLiteral("FSIMMEM1");
// Unpack reads the record length at byte 8 and the CRC at byte 12; the records start right after
// the header.
constexpr int HeaderSize = 16;          // magic, record bytes, CRC-32 of the records
// An area record's head holds the type, a category byte, a 16-bit index, the name as NameLength
// 16-bit code units and a 32-bit data length; the data follows it.
constexpr int AreaRecordHead = 1 + 1 + 2 + 2 * Memory::NameLength + 4;
constexpr int SettingRecordSize = 1 + 1 + 2 + 4;
// A settings key splits into a category byte (key / SettingKey) and a 16-bit id (key %
// SettingKey), so key 131076 packs as category 2, id 4.
constexpr int SettingKey = 65536;
enum Record : char { End = 0, AreaRecord = 1, SettingRecord = 2 };

void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

quint16 get16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 get32(const char *p) { return qFromLittleEndian<quint32>(p); }

}

std::optional<QByteArray> MemoryImage::pack(const Areas &areas, const Settings &settings, qint64 room)
{
    QByteArray records;
    // The header, the End byte and every setting record are reserved up front, so only area
    // records draw on the budget. With room 1000 and two settings, 1000 - 16 - 1 - 16 = 967 bytes
    // remain for areas.
    qint64 budget = room - HeaderSize - 1 - SettingRecordSize * settings.size();
    if (budget < 0)
        return std::nullopt;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        records.append(char(SettingRecord));
        records.append(char(it.key() / SettingKey));
        put16(records, quint16(it.key() % SettingKey));
        put32(records, quint32(it.value()));
    }
    // QMap visits categories in ascending key order, and the vector position becomes the record's
    // area index. Unoccupied areas leave gaps that unpack fills with default areas.
    for (auto it = areas.cbegin(); it != areas.cend(); ++it) {
        for (int i = 0; i < it.value().size(); ++i) {
            const Area &a = it.value().at(i);
            if (!a.occupied)
                continue;
            const qint64 size = AreaRecordHead + a.data.size();
            if (size > budget)
                return std::nullopt;
            budget -= size;
            records.append(char(AreaRecord));
            records.append(char(it.key()));
            put16(records, quint16(i));
            // Names are cut or padded with QChar(0) to exactly NameLength units, so every area
            // head has the same size; unpack stops reading a name at the first null.
            const QString name = a.name.left(Memory::NameLength).leftJustified(Memory::NameLength, QChar(0));
            for (QChar c : name)
                put16(records, c.unicode());
            put32(records, quint32(a.data.size()));
            records.append(a.data);
        }
    }
    // Unpack requires the End byte to be the last byte of the records.
    records.append(char(End));
    QByteArray out = Magic;
    put32(out, quint32(records.size()));
    // The CRC covers only the records, not the magic or the length field.
    put32(out, Wire::crc32(records.constData(), records.size()));
    out.append(records);
    return out;
}

std::optional<MemoryImage::Content> MemoryImage::unpack(const QByteArray &stream, const Model &model)
{
    if (stream.size() < HeaderSize || !stream.startsWith(Magic))
        return std::nullopt;
    const qint64 length = get32(stream.constData() + 8);
    // The length must include at least the End byte. Bytes after the counted records are allowed
    // and ignored.
    if (length < 1 || length > stream.size() - HeaderSize)
        return std::nullopt;
    const char *p = stream.constData() + HeaderSize;
    if (Wire::crc32(p, int(length)) != get32(stream.constData() + 12))
        return std::nullopt;

    Content content;
    for (auto it = model.categories.cbegin(); it != model.categories.cend(); ++it)
        content.areas.insert(it.key(), QVector<Area>(it.value().areaCount));
    const char *const end = p + length;
    while (p < end) {
        const char type = *p;
        if (type == End)
            return p + 1 == end ? std::optional<Content>(content) : std::nullopt;
        // A setting record that is cut short falls through to the area check below and fails
        // there.
        if (type == SettingRecord && end - p >= SettingRecordSize) {
            content.settings.insert(quint8(p[1]) * SettingKey + get16(p + 2), int(get32(p + 4)));
            p += SettingRecordSize;
            continue;
        }
        if (type != AreaRecord || end - p < AreaRecordHead)
            return std::nullopt;
        const int category = quint8(p[1]);
        const int index = get16(p + 2);
        const qint64 size = get32(p + 4 + 2 * Memory::NameLength);
        // Rejects categories the model lacks, indexes past its area count and data lengths that
        // run past the records. The index is read as a 16-bit unsigned value, so it cannot be
        // negative.
        if (!content.areas.contains(category) || index >= content.areas[category].size()
            || size > end - p - AreaRecordHead)
            return std::nullopt;
        Area &a = content.areas[category][index];
        a.occupied = true;
        for (int c = 0; c < Memory::NameLength; ++c) {
            const QChar ch(get16(p + 4 + 2 * c));
            if (ch.isNull())
                break;
            a.name.append(ch);
        }
        a.data = QByteArray(p + AreaRecordHead, int(size));
        p += AreaRecordHead + size;
    }
    // Running out of bytes before an End record means the stream was truncated.
    return std::nullopt;
}

}
