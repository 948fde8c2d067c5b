// The index of a package archive ("package.dat"): the model it was made for and, per category, the
// entry and shown name of each area.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace qel::vkpr::file {

class PackageIndex
{
public:
    static const char *const entryName; // "package.dat"
    static const char *const headerLine;

    struct Area
    {
        QString entryName; // empty for an empty area
        QString name;
    };
    struct Line
    {
        QString key;
        QList<Area> areas;
    };

    // The index text in the local 8-bit encoding, every line ended by "\n".
    QByteArray toBytes() const;
    // Reading stops at the first empty line. Header, "VERSION:1" and a non-empty "MODELNAME:" are
    // required; category lines with an even number of fields or a blank key are skipped. False
    // with the reason in `why` when the index is refused.
    static bool parse(const QByteArray &bytes, PackageIndex &index, QString *why = nullptr);

    QString modelName;
    QList<Line> lines;
};

}
