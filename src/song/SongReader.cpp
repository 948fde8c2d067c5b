// Reads a keyboard song back into its tracks and elements.
#include "song/SongReader.h"

#include "song/ElementCatalogue.h"
#include "song/SongBuilder.h"
#include "song/VarLen.h"

#include <QTextStream>

#include <cstring>

namespace qel::vkpr::song {

namespace {

// Reads a 32-bit little-endian word; the caller has checked that four bytes are there.
uint32_t le32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

} // namespace

bool SongReader::fail(const QString &why)
{
    problem = why;
    return false;
}

QByteArray SongReader::name() const
{
    // headerBytes starts after the 8 bytes of "CMFF" and its length, so the song offset is moved
    // back by 8. mid() returns fewer bytes if the header is shorter.
    const int at = SongBuilder::NameOffset - 8;
    return headerBytes.mid(at, SongBuilder::NameSize);
}

bool SongReader::read(const QByteArray &song)
{
    headerBytes.clear();
    trackList.clear();
    problem.clear();
    const auto *d = reinterpret_cast<const uint8_t *>(song.constData());
    const int size = song.size();
    if (size < 8 || std::memcmp(d, "CMFF", 4) != 0)
        return fail(QStringLiteral("no CMFF chunk"));
    const uint32_t headerLength = le32(d + 4);
    // size - 8 cannot be negative here, because size < 8 was refused above.
    if (headerLength > uint32_t(size - 8))
        return fail(QStringLiteral("CMFF length runs past the end"));
    headerBytes = song.mid(8, int(headerLength));
    int pos = 8 + int(headerLength);
    // Everything after the header must be whole TRAK chunks; any leftover bytes fail.
    while (pos < size) {
        if (size - pos < SongBuilder::TrackHeaderSize || std::memcmp(d + pos, "TRAK", 4) != 0)
            return fail(QStringLiteral("no TRAK chunk at %1").arg(pos));
        Track track;
        track.reserved = le32(d + pos + 4);
        const uint32_t length = le32(d + pos + 8);
        pos += SongBuilder::TrackHeaderSize;
        if (length > uint32_t(size - pos))
            return fail(QStringLiteral("TRAK length runs past the end at %1").arg(pos));
        const int end = pos + int(length);
        // Element times add up from 0 in each track.
        uint32_t time = 0;
        while (pos < end) {
            Element e;
            uint32_t delta = 0;
            // A delta that ends exactly at the track end leaves no code byte, which is an error.
            if (!VarLen::readLsbFirst(d, end, pos, delta) || pos >= end)
                return fail(QStringLiteral("bad delta at %1").arg(pos));
            time += delta;
            e.time = time;
            e.code = d[pos++];
            if (e.code >= 128) {
                if (pos >= end)
                    return fail(QStringLiteral("cut element code at %1").arg(pos));
                // The code's high byte supplies bits 7 and up: 0x81 then 0x02 give 1 | (2 << 7) =
                // 257.
                e.code = (e.code & 0x7F) | (d[pos++] << 7);
            }
            if (e.code == ElementCatalogue::TrackName)
                e.raw = song.mid(pos, ElementCatalogue::RawNameSize);
            if (!ElementCatalogue::unpackPayload(d, end, pos, e.code, e.args))
                return fail(QStringLiteral("element %1 runs past its track at %2").arg(e.code).arg(pos));
            track.elements.push_back(e);
        }
        trackList.push_back(track);
    }
    return true;
}

QString SongReader::dump() const
{
    QString out;
    QTextStream s(&out);
    s << "name \"" << QString::fromLatin1(name()).replace(QChar(0), QChar('.')) << "\" tracks " << trackList.size() << '\n';
    for (size_t t = 0; t < trackList.size(); ++t)
        for (const Element &e : trackList[t].elements) {
            s << t << ' ' << e.time << ' ' << e.code;
            if (e.code == ElementCatalogue::TrackName) {
                s << " \"" << QString::fromLatin1(e.raw) << '"';
            } else {
                const auto &l = ElementCatalogue::layout(e.code);
                // Note elements print seven values whatever their layout lists; the others print
                // one value per field width.
                const int n = l.kind == ElementCatalogue::Kind::Note ? 7 : int(l.widths.size());
                for (int i = 0; i < n; ++i)
                    s << ' ' << e.args[i];
            }
            s << '\n';
        }
    return out;
}

}
