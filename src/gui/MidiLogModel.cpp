/*
 * Serves the MIDI log as a six-column table over a ring of entries that grows up to a fixed limit
 * and then overwrites its oldest. Row r is ring position (first + r) % limit, so row 0 is always
 * the oldest entry kept. append() drops rows from the front before inserting at the end, telling
 * views of each change, and clear() resets the whole model. Cell text is built only when a view
 * asks for it; lines() builds every row's text for saving.
 */
#include "gui/MidiLogModel.h"

#include "comm/MidiLogLine.h"

#include <QFontDatabase>

namespace qel::vkpr::gui {

// A capacity below 1 becomes 1, so the modulo in entry() and append() never divides by zero.
MidiLogModel::MidiLogModel(int capacity, QObject *parent)
    : QAbstractTableModel(parent)
    , limit(qMax(1, capacity))
    , bytesFont(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
}

int MidiLogModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count;
}

int MidiLogModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const comm::MidiLogEntry &MidiLogModel::entry(int row) const
{
    // With limit 4 and first 2, row 3 is ring position (2 + 3) % 4 = 1.
    return ring[size_t((first + row) % limit)];
}

QVariant MidiLogModel::data(const QModelIndex &index, int role) const
{
    // Rows at or past count are not shown, even where the ring still holds an entry removed from
    // the front.
    if (!index.isValid() || index.row() >= count)
        return {};
    // Text is made only for the rows on screen: a long log costs its entries, not its strings.
    if (role == Qt::DisplayRole) {
        const comm::MidiLogEntry &e = entry(index.row());
        using comm::MidiLogLine;
        switch (index.column()) {
        case DirectionColumn: return MidiLogLine::direction(e);
        case TimeColumn: return MidiLogLine::time(e);
        case TypeColumn: return MidiLogLine::type(e);
        case PlaceColumn: return MidiLogLine::place(e);
        case LengthColumn: return MidiLogLine::length(e);
        case BytesColumn: return MidiLogLine::bytes(e);
        default: return {};
        }
    }
    // The bytes of a message too long for its column.
    if (role == Qt::ToolTipRole && index.column() == BytesColumn)
        return comm::MidiLogLine::bytes(entry(index.row()));
    if (role == Qt::TextAlignmentRole && index.column() == LengthColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::FontRole && index.column() == BytesColumn)
        return bytesFont;
    return {};
}

QVariant MidiLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case DirectionColumn: return QString();
    case TimeColumn: return tr("Time");
    case TypeColumn: return tr("Type");
    case PlaceColumn: return tr("Category / area");
    case LengthColumn: return tr("Length");
    case BytesColumn: return tr("Bytes");
    default: return {};
    }
}

QStringList MidiLogModel::lines() const
{
    QStringList out;
    out.reserve(count);
    for (int row = 0; row < count; ++row)
        out << comm::MidiLogLine::text(entry(row));
    return out;
}

void MidiLogModel::append(const std::vector<comm::MidiLogEntry> &entries)
{
    if (entries.empty())
        return;
    const int cap = capacity();
    // Only the newest entries up to the capacity are kept: 7 entries into a ring of 5 keep the
    // last 5.
    const int n = int(qMin(entries.size(), size_t(cap)));
    const auto newest = entries.end() - n;
    // Make room first, so that the rows shown never exceed the ring.
    const int overflow = count + n - cap;
    if (overflow > 0) {
        beginRemoveRows({}, 0, overflow - 1);
        // With capacity 5, 4 rows held and 3 new, overflow is 2: rows 0 and 1 go, first becomes 2
        // and count 2, and the new rows land at positions 4, 0 and 1.
        first = (first + overflow) % cap;
        count -= overflow;
        endRemoveRows();
    }
    beginInsertRows({}, count, count + n - 1);
    for (auto it = newest; it != entries.end(); ++it) {
        // Until the ring has wrapped once, its rows are in order from position 0.
        if (ring.size() < size_t(cap))
            ring.push_back(*it);
        else
            ring[size_t((first + count) % cap)] = *it;
        ++count;
    }
    endInsertRows();
}

void MidiLogModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void MidiLogModel::clear()
{
    beginResetModel();
    ring.clear();
    first = 0;
    count = 0;
    endResetModel();
}

}
