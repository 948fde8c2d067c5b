/*
 * Formats a MidiLogEntry as text columns: direction, time, type name, place, length and hex bytes.
 * text() joins the columns with single spaces and pads the short ones to fixed widths, and each
 * column can also be used alone. place() uses the category the profile names first, then the
 * system category, then the category registry, and last the raw number.
 */
#include "comm/MidiLogLine.h"

#include "comm/MidiLogEntry.h"
#include "data/DataCategory.h"
#include "midi/sysex/MessageType.h"

#include <QDateTime>

namespace qel::vkpr::comm {

namespace {
// Widths that line the columns up in text; longer values are not cut.
constexpr int TypeWidth = 5;
constexpr int PlaceWidth = 20;
constexpr int LengthWidth = 4;

// Returns null for a type byte without a name, so that type() can fall back to showing the number.
const char *typeName(int type)
{
    using sysex::MessageType;
    switch (type) {
    case MessageType::IPR: return "IPR";
    case MessageType::IPS: return "IPS";
    case MessageType::HBR: return "HBR";
    case MessageType::HBS: return "HBS";
    case MessageType::SBS: return "SBS";
    case MessageType::EXI: return "EXI";
    case MessageType::ACK: return "ACK";
    case MessageType::RJC: return "RJC";
    case MessageType::ESS: return "ESS";
    case MessageType::EBS: return "EBS";
    case MessageType::ERR: return "ERR";
    default: return nullptr;
    }
}

void appendHex(QString &out, const unsigned char *bytes, int count)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int i = 0; i < count; ++i) {
        // A space goes before every byte except the first of the whole string; this also puts a
        // space between the ellipsis and the tail.
        if (!out.isEmpty())
            out += QLatin1Char(' ');
        out += QLatin1Char(digits[bytes[i] >> 4]);
        out += QLatin1Char(digits[bytes[i] & 0x0F]);
    }
}
}

QString MidiLogLine::direction(const MidiLogEntry &entry)
{
    return entry.sent ? QStringLiteral(">") : QStringLiteral("<");
}

QString MidiLogLine::time(const MidiLogEntry &entry)
{
    return QDateTime::fromMSecsSinceEpoch(entry.msecsSinceEpoch).time().toString(QStringLiteral("HH:mm:ss.zzz"));
}

QString MidiLogLine::type(const MidiLogEntry &entry)
{
    // A type of -1 marks a message outside the frame.
    if (entry.type < 0)
        return QStringLiteral("other");
    if (const char *name = typeName(entry.type))
        return QLatin1String(name);
    return QStringLiteral("type %1").arg(entry.type);
}

QString MidiLogLine::place(const MidiLogEntry &entry)
{
    // No category byte means an empty place column.
    if (entry.category < 0)
        return {};
    QString text;
    // Spaces are removed from the upper-case name so the name reads as one word, e.g. "RHYTHM 3",
    // with the profile's area number.
    if (entry.named)
        text = entry.named->upperName().remove(QLatin1Char(' ')) + QLatin1Char(' ') + QString::number(entry.area);
    else if (entry.category == 0)
        text = QStringLiteral("SYSTEM");
    else if (const data::DataCategory *category = data::DataCategory::categoryForNumber(entry.category))
        text = category->upperName().remove(QLatin1Char(' ')) + QStringLiteral(" #") + QString::number(entry.area);
    else
        text = QStringLiteral("category %1 #%2").arg(entry.category).arg(entry.area);
    // The parameter stays -1 except for IPR and IPS, so only those messages get " pN".
    if (entry.parameter >= 0)
        text += QStringLiteral(" p") + QString::number(entry.parameter);
    return text;
}

QString MidiLogLine::length(const MidiLogEntry &entry)
{
    return QString::number(entry.length);
}

QString MidiLogLine::bytes(const MidiLogEntry &entry)
{
    QString text;
    // Three characters per byte, plus room for the ellipsis.
    text.reserve(entry.kept * 3 + 2);
    if (!entry.isCut()) {
        appendHex(text, entry.bytes.data(), entry.kept);
        return text;
    }
    // Example: for a 200-byte message this shows bytes 0–23, then "…", then bytes 194–199.
    appendHex(text, entry.bytes.data(), MidiLogEntry::HeadBytes);
    text += QStringLiteral(" \u2026");
    appendHex(text, entry.bytes.data() + MidiLogEntry::HeadBytes, MidiLogEntry::TailBytes);
    return text;
}

QString MidiLogLine::text(const MidiLogEntry &entry)
{
    // leftJustified() pads but does not cut, so a long place pushes the later columns to the
    // right.
    return direction(entry) + QLatin1Char(' ') + time(entry) + QLatin1Char(' ') + type(entry).leftJustified(TypeWidth)
           + QLatin1Char(' ') + place(entry).leftJustified(PlaceWidth) + QLatin1Char(' ')
           + length(entry).rightJustified(LengthWidth) + QLatin1Char(' ') + bytes(entry);
}

}
