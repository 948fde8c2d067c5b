// One snapshot as it is recorded in the Vault: which keyboard, when, and per category and area the
// name the keyboard showed, the size and the object holding the data (a user data file; a bank or
// set as its group file). The list of areas is an object of its own that the small record names, so
// a snapshot of an unchanged keyboard adds nothing but its record.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::file {

class SnapshotRecord
{
public:
    struct Area
    {
        const data::DataCategory *category = nullptr;
        int areaIndex = 0;   // the keyboard's index (for a bank or set: the group's index)
        int areaNumber = 0;  // the number the user sees
        QString name;        // as the keyboard reported it, trimmed
        qint64 size = 0;     // bytes of the stored file
        QString hash;        // the object
    };

    QString id;  // the record's file name without extension; set when written or read
    QString areasHash;  // the object holding the list of areas; set when written or read
    QString model;
    QString identifier;
    QDateTime time;  // UTC
    QList<Area> areas;

    qint64 totalSize() const;
    // The area of `category` with index `areaIndex`, or null.
    const Area *find(const data::DataCategory *category, int areaIndex) const;

    // The record itself, naming `areasHash`, and the list of areas it names.
    QByteArray toJson() const;
    QByteArray areasJson() const;
    // Both are outside input when read, so every field is checked: false with `error` (where and why)
    // for anything else than a well-formed record or list. fromJson() leaves `areas` empty.
    static bool fromJson(const QByteArray &json, SnapshotRecord *record, QString *error);
    bool readAreas(const QByteArray &json, QString *error);
};

}
