// The simulated keyboard's answers to parameter reads and its handling of parameter writes.
#include "ParameterHandler.h"

#include "ParameterTable.h"
#include "Wire.h"

namespace qel::vkpr::sim {

namespace {

constexpr int HeaderSize = 24;

// Positions past the end of the text give pad, and characters above max become '?'. With max 127,
// an 'é' (233) is sent as '?'.
quint32 charAt(const QString &text, int i, quint32 pad, quint32 max)
{
    if (i >= text.size())
        return pad;
    const quint32 c = text[i].unicode();
    return c <= max ? c : quint32('?');
}

}

ParameterHandler::Header ParameterHandler::header(const QByteArray &m)
{
    Header h;
    // Bytes 6 and 7 carry the category and the kind. The 14-bit fields that follow are read from
    // byte offsets 8 to 22, two bytes apart.
    h.category = quint8(m[6]);
    h.kind = quint8(m[7]);
    h.area = int(Wire::readBits(m, 8, 14));
    // checkAddress accepts the message only when all four fields between area and id are zero.
    h.indexesZero = Wire::readBits(m, 10, 14) == 0 && Wire::readBits(m, 12, 14) == 0
        && Wire::readBits(m, 14, 14) == 0 && Wire::readBits(m, 16, 14) == 0;
    h.id = int(Wire::readBits(m, 18, 14));
    h.offset = int(Wire::readBits(m, 20, 14));
    // The wire field holds one less than the element count, so a field of 0 asks for one element.
    h.count = int(Wire::readBits(m, 22, 14)) + 1;
    return h;
}

bool ParameterHandler::checkAddress(const Header &h, const QByteArray &msg, bool write)
{
    // The checks run in order: known parameter, access direction, zero indexes, area, then element
    // range. The first failure records a single violation.
    const ParameterInfo info = ParameterTable::lookup(h.category, h.kind, h.id);
    const QString what = QStringLiteral("parameter %1 of category %2 kind %3").arg(h.id).arg(h.category).arg(h.kind);
    if (info.count == 0) {
        s.violation(QStringLiteral("unknown %1").arg(what), msg);
        return false;
    }
    if (write ? !info.writable : !info.readable) {
        s.violation(QStringLiteral("%1 is not %2").arg(what, write ? "writable" : "readable"), msg);
        return false;
    }
    if (!h.indexesZero) {
        s.violation(QStringLiteral("non-zero indexes for %1").arg(what), msg);
        return false;
    }
    // Directory parameters must address an area the model has; every other category requires area
    // 0.
    if (ParameterTable::isDirectory(h.category)) {
        if (!s.memory.hasArea(h.category, h.area)) {
            s.violation(QStringLiteral("%1: no area %2 on this model").arg(what).arg(h.area), msg);
            return false;
        }
    } else if (h.area != 0) {
        s.violation(QStringLiteral("%1 addressed with area %2").arg(what).arg(h.area), msg);
        return false;
    }
    int count = info.count;
    if (h.category == 0 && h.id == 0 && s.shortModelName)
        count = 8;
    // On a short-name model, a read of parameter 0 with offset 0 and count 16 gives 16 > 8. It
    // returns false without a violation, so no reply goes out.
    if (h.offset + h.count > count) {
        // A short-name model leaves the 16-value name request unanswered; the computer then asks for 8.
        if (!(h.category == 0 && h.id == 0 && s.shortModelName && !write))
            s.violation(QStringLiteral("%1 has %2 elements, asked for %3 from %4").arg(what).arg(count).arg(h.count).arg(h.offset), msg);
        return false;
    }
    return true;
}

void ParameterHandler::onRead(const QByteArray &msg)
{
    // An IPR carries only the 24-byte header and the terminator, with no values.
    if (msg.size() != HeaderSize + 1) {
        s.violation(QStringLiteral("IPR of %1 bytes (always 25)").arg(msg.size()), msg);
        return;
    }
    const Header h = header(msg);
    if (!checkAddress(h, msg, false))
        return;
    const int bits = ParameterTable::lookup(h.category, h.kind, h.id).bits;
    // The whole reply (header, values and terminator) must stay below ParameterMessageLimit. This
    // is checked before any value is computed.
    if (HeaderSize + h.count * Wire::bytesFor(bits) + 1 >= Wire::ParameterMessageLimit) {
        s.violation(QStringLiteral("reply of %1 values of %2 bits would not fit one message").arg(h.count).arg(bits), msg);
        return;
    }
    const auto values = valuesFor(h, msg);
    if (!values)
        return;
    // The reply echoes the request header, changing only the type byte at index 5; the values and
    // 0xF7 are appended after it.
    QByteArray reply = msg.left(HeaderSize);
    reply[5] = char(Wire::IPS);
    for (quint32 v : *values)
        Wire::appendBits(reply, bits, v);
    reply.append(char(0xF7));
    s.send(reply);
}

std::optional<QVector<quint32>> ParameterHandler::valuesFor(const Header &h, const QByteArray &msg)
{
    QVector<quint32> values;
    for (int e = h.offset; e < h.offset + h.count; ++e) {
        bool ok = true;
        quint32 v = 0;
        if (h.category == 0) {
            v = systemValue(h.id, e, msg, ok);
        } else if (ParameterTable::isDirectory(h.category)) {
            // Id 0 reads the area name and id 1 reads the area size. Id 2 returns the value last
            // written with id 2, but only if that write was for this same area; otherwise it
            // returns 0, and the -1 default matches no area.
            const Area a = s.memory.area(h.category, h.area);
            if (h.id == 0)
                v = charAt(a.name, e, ' ', 127);
            else if (h.id == 1)
                v = quint32(a.occupied ? a.data.size() : 0);
            else
                v = s.directoryArea.value(h.category, -1) == h.area ? s.directoryValue.value(h.category) : 0;
        } else if (h.category == 2) {
            v = quint32(s.memory.setting(2, h.id));
        }
        // One failed element drops the whole reply; systemValue has already recorded the
        // violation.
        if (!ok)
            return std::nullopt;
        values << v;
    }
    return values;
}

quint32 ParameterHandler::systemValue(int id, int element, const QByteArray &msg, bool &ok)
{
    const Model &model = s.memory.model();
    // Name, identifier and probe are answered whatever is selected. The later switches need a
    // valid category first, then a valid area.
    switch (id) {
    case 0: return charAt(model.name, element, 0, 127);
    case 2: return charAt(model.identifier, element, 0, 127);
    case 182: return 0;
    default: break;
    }
    if (!s.categoryValid()) {
        s.violation(QStringLiteral("parameter %1 read with category %2 selected, which this model does not hold")
                        .arg(id).arg(s.selectedCategory), msg);
        ok = false;
        return 0;
    }
    const int c = s.selectedCategory;
    switch (id) {
    case 178: return quint32(s.memory.total(c));
    case 180: return quint32(s.memory.free(c));
    case 181:
        // The area count is answered only after mode 3 was selected through id 167.
        if (s.selectedMode != 3) {
            s.violation(QStringLiteral("area count read in mode %1 (needs mode 3)").arg(s.selectedMode), msg);
            ok = false;
            return 0;
        }
        return quint32(model.areaCount(c));
    default: break;
    }
    if (!s.selectionValid()) {
        s.violation(QStringLiteral("parameter %1 read with area %2 of category %3 selected, which does not exist")
                        .arg(id).arg(s.selectedArea).arg(c), msg);
        ok = false;
        return 0;
    }
    const int i = s.selectedArea;
    // Backup areas always read as occupied, with size and capacity both equal to the listed size.
    // Each is named from its one-based index, so area 4 reads as "BACKUP 05".
    if (c == Model::BackupCategory) {
        switch (id) {
        case 174: return 1;
        case 175:
        case 179: return quint32(model.backupAreaSizes[i]);
        default: return charAt(QStringLiteral("BACKUP %1").arg(i + 1, 2, 10, QLatin1Char('0')), element, ' ', 255);
        }
    }
    const Area a = s.memory.area(c, i);
    switch (id) {
    case 174: return a.occupied ? 1 : 0;
    case 175: return quint32(a.occupied ? a.data.size() : 0);
    case 179: return quint32(s.memory.capacityFor(c, i));
    // Only id 176 reaches this default. It gets the area name padded with spaces, with codes up to
    // 255 allowed.
    default: return charAt(a.name, element, ' ', 255);
    }
}

void ParameterHandler::onWrite(const QByteArray &msg)
{
    if (msg.size() < HeaderSize + 1) {
        s.violation(QStringLiteral("IPS of %1 bytes, shorter than its header").arg(msg.size()), msg);
        return;
    }
    const Header h = header(msg);
    // Execute is routed before checkAddress and the size check because its value field has no
    // fixed width; execute does its own checks.
    if (h.category == 0 && h.kind == 3 && h.id == ParameterTable::Execute) {
        execute(msg);
        return;
    }
    if (!checkAddress(h, msg, true))
        return;
    const int bits = ParameterTable::lookup(h.category, h.kind, h.id).bits;
    const int width = Wire::bytesFor(bits);
    // Each value takes bytesFor(bits) bytes, so the message size must match the count exactly.
    if (msg.size() != HeaderSize + h.count * width + 1) {
        s.violation(QStringLiteral("IPS carries %1 value bytes for %2 values of %3 bits")
                        .arg(msg.size() - HeaderSize - 1).arg(h.count).arg(bits), msg);
        return;
    }
    QVector<quint32> values;
    for (int i = 0; i < h.count; ++i)
        values << Wire::readBits(msg, HeaderSize + i * width, bits);

    // The header always gives a count of at least 1, so values[0] exists.
    if (h.category == 0) {
        const quint32 v = values[0];
        switch (h.id) {
        case 166: s.selectedCategory = int(v); break;
        case 167:
            s.selectedMode = int(v);
            // The mode is stored even when it is neither 1 nor 3. Later reads of id 181 and
            // execute then fail on it.
            if (v != 1 && v != 3)
                s.violation(QStringLiteral("mode %1 selected (1 or 3 expected)").arg(v), msg);
            break;
        case 168: s.selectedArea = int(v); break;
        case 209: s.value209 = v; break;
        default: break;
        }
    } else if (ParameterTable::isDirectory(h.category)) {
        // Id 2 only records which area and value the directory points at; valuesFor reads them
        // back.
        if (h.id == 2) {
            s.directoryArea[h.category] = h.area;
            s.directoryValue[h.category] = values[0];
        } else {
            // Id 0 is the only other writable directory id. The current name is padded with spaces
            // so the elements at offset can be overwritten, then the whole name goes back through
            // rename.
            QString name = s.memory.area(h.category, h.area).name.leftJustified(Memory::NameLength, QLatin1Char(' '));
            for (int i = 0; i < h.count; ++i)
                name[h.offset + i] = QChar(ushort(values[i]));
            s.memory.rename(h.category, h.area, name);
            // memoryChanged is optional. It fires for changes to stored names, settings and
            // erases, not for selections or display writes.
            if (s.memoryChanged)
                s.memoryChanged();
        }
    } else if (h.category == 2) {
        s.memory.setSetting(2, h.id, int(values[0]));
        if (s.memoryChanged)
            s.memoryChanged();
    } else if (h.category == Model::DisplayCategory) {
        for (int i = 0; i < h.count; ++i)
            s.display[h.offset + i] = char(values[i]);
        // The counter goes up once per message, not once per byte.
        ++s.displayWrites;
    }
}

void ParameterHandler::execute(const QByteArray &msg)
{
    const Header h = header(msg);
    // The value field's width is not fixed: no bytes, or one value of any width, as long as it is 0.
    const QByteArray body = msg.mid(HeaderSize, msg.size() - HeaderSize - 1);
    // An empty body passes, and so do up to five zero bytes. Any non-zero byte, or any non-zero
    // address field, rejects the message.
    if (!h.indexesZero || h.area != 0 || h.offset != 0 || h.count != 1 || body.size() > 5 || body.count('\0') != body.size()) {
        s.violation(QStringLiteral("execute message is not a single value 0"), msg);
        return;
    }
    if (s.selectedMode != 1 && s.selectedMode != 3) {
        s.violation(QStringLiteral("execute in mode %1").arg(s.selectedMode), msg);
        return;
    }
    // Backup areas are never erased, and the selected area must exist on the model.
    if (s.selectedCategory == Model::BackupCategory || !s.memory.hasArea(s.selectedCategory, s.selectedArea)) {
        s.violation(QStringLiteral("execute (delete) with area %1 of category %2 selected, which cannot be deleted")
                        .arg(s.selectedArea).arg(s.selectedCategory), msg);
        return;
    }
    s.memory.erase(s.selectedCategory, s.selectedArea);
    // The keyboard is marked busy only after a successful erase, for deleteMs from the current
    // time.
    s.busyUntil = s.now() + s.deleteMs;
    if (s.memoryChanged)
        s.memoryChanged();
}

}
