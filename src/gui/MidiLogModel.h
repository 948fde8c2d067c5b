// The MIDI log's rows: a bounded ring of logged messages, oldest first; the oldest go when it is full.
#pragma once

#include "comm/MidiLogEntry.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QStringList>

#include <vector>

namespace qel::vkpr::gui {

class MidiLogModel : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY(MidiLogModel)

public:
    enum Column { DirectionColumn, TimeColumn, TypeColumn, PlaceColumn, LengthColumn, BytesColumn, ColumnCount };
    static constexpr int DefaultCapacity = 100000;

    explicit MidiLogModel(int capacity = DefaultCapacity, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int capacity() const { return limit; }
    const comm::MidiLogEntry &entry(int row) const;
    // Each row as the trace writes it.
    QStringList lines() const;

    void append(const std::vector<comm::MidiLogEntry> &entries);
    void clear();
    // The column titles in the language now chosen.
    void retranslate();

private:
    // Grows up to `limit` entries as messages come, then wraps: an unused log costs nothing.
    std::vector<comm::MidiLogEntry> ring;
    const int limit;
    QFont bytesFont;
    int first = 0; // ring position of row 0
    int count = 0;
};

}
