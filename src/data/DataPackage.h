// The list of a package's items as files on the computer, with the model it is meant for, and its
// plain text form (one "CATEGORY:AREA:PATH" line per item).
#pragma once

#include "data/DataPackageElement.h"

#include <QList>
#include <QObject>
#include <QString>

namespace qel::vkpr::data {

class DataPackage : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(DataPackage)

public:
    static const char *const headerLine; // "ORVEN MUSIC DATA PACKAGE 2010"

    explicit DataPackage(QObject *parent = nullptr);

    // The text form; the second line names the current keyboard's model.
    Q_INVOKABLE bool save(const QString &filePath) const;
    // False unless the header and the "KEYBOARD:" line are there; lines that are not exactly
    // "CATEGORY:AREA:PATH" with a category of the current keyboard are skipped.
    Q_INVOKABLE bool load(const QString &filePath);
    // An item for an area already in the list replaces it.
    Q_INVOKABLE void append(const qel::vkpr::data::DataPackageElement &element);
    Q_INVOKABLE void remove(const qel::vkpr::data::DataCategory *category, int areaNum);
    Q_INVOKABLE void clear();
    Q_INVOKABLE void copyFrom(const qel::vkpr::data::DataPackage *other);

    const QList<DataPackageElement> &elements() const { return items; }
    QString modelName() const { return model; }
    void setModelName(const QString &name) { model = name; }
    // Where items named without a folder lie: the folder of the file last loaded, unless set.
    QString workingFolder() const { return folder; }
    void setWorkingFolder(const QString &path) { folder = path; }
    // The item's file: its path as it stands when absolute, else within the working folder.
    QString resolvedPath(const DataPackageElement &element) const;

private:
    QList<DataPackageElement> items;
    QString model;
    QString folder;
};

}
