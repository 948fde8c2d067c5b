// The simulated keyboard's user memory: areas per category, settings, totals and free space, and the
// backup areas that carry all of it (see MemoryImage).
#pragma once

#include "Model.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVector>

namespace qel::vkpr::sim {

struct Area
{
    bool occupied = false;
    QByteArray data;
    QString name;  // up to 16 characters
};

class Memory
{
public:
    static constexpr int NameLength = 16;

    explicit Memory(const Model &model);

    const Model &model() const { return facts; }

    // Regular categories (those of the model). Indexes are the keyboard's area numbers from 0.
    bool hasArea(int category, int area) const;
    Area area(int category, int area) const;
    // Stores data under a name (cut to 16 characters); false for an unknown area.
    bool store(int category, int area, const QByteArray &data, const QString &name);
    bool erase(int category, int area);
    bool rename(int category, int area, const QString &name);

    qint64 total(int category) const;
    qint64 used(int category) const;
    qint64 free(int category) const { return total(category) - used(category); }
    // Most bytes the area may take now: what is free plus what the area holds, within the area limit.
    qint64 capacityFor(int category, int area) const;
    // For tests: shrink or grow a category's memory or its per-area limit.
    void setTotal(int category, qint64 total);
    void setMaxAreaSize(int category, qint64 size);

    // The backup areas of category 31, always their full listed size: together they hold the packed
    // user memory (areas, names, settings); the bytes after it are what was last there.
    int backupAreaCount() const { return backup.size(); }
    QByteArray backupArea(int index) const;
    // False while the user memory is more than the backup areas can carry (only a memory a test
    // grew): the keyboard then refuses to give its backup instead of leaving areas out.
    bool backupFits() const;
    // A restore: shorter data fills the start of an area, the rest becomes zero bytes; then the user
    // memory becomes what the areas hold (empty when they hold no packed memory of this model).
    // False, and nothing changed, for an unknown area or data longer than the area.
    bool setBackupAreas(const QMap<int, QByteArray> &areasByIndex);
    bool setBackupArea(int index, const QByteArray &data);

    int setting(int category, int id) const;
    void setSetting(int category, int id, int value);

    // The whole memory as files in a folder (memory.json and one .bin per stored area).
    bool saveTo(const QString &dir, QString *error) const;
    // Replaces the memory from a folder written by saveTo; on failure nothing changes.
    bool loadFrom(const QString &dir, QString *error);

    // The rule for the name of an area the computer sent: the song name field when the data has one.
    static QString nameFor(const CategorySpec &category, int area, const QByteArray &data);

private:
    // Writes the packed user memory over the start of the backup areas if it changed since.
    void refreshBackup() const;
    QByteArray backupStream() const;
    void resetUserMemory();

    Model facts;
    QMap<int, QVector<Area>> areas;
    // Empty entries stand for the initial pattern; brought up to date when read.
    mutable QVector<QByteArray> backup;
    mutable bool backupStale = false;
    mutable bool backupOverflow = false;  // the user memory is larger than the backup areas hold
    QMap<int, int> settings;  // key: category * 65536 + id
};

}
