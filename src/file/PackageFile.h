// A package: user data files of several categories and areas gathered in one ZIP archive (".PK7")
// with an index, composed on the computer and sent to the keyboard in one go.
#pragma once

#include "file/AbstractFile.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>

namespace qel::vkpr::file {

class PackageFile
{
public:
    struct Element
    {
        QString sourcePath; // a file on the computer
        bool fromPackage = false; // the data lies in the archive at filePath, as entry `entryName`
        QString entryName;
        QString name; // shown for the area
        bool isEmpty() const { return fromPackage ? entryName.isEmpty() : sourcePath.isEmpty(); }
    };
    struct Category
    {
        QString key; // the category's upper-case name
        QList<Element> elements; // element i is area index i of the category
    };

    static const char *const fileSuffix; // "PK7"
    // Nothing in a package is larger than the largest file a category reads; a size claimed beyond
    // it is refused before anything is allocated.
    static constexpr qint64 maxEntrySize = AbstractFile::maxFileSize;

    // Reads the index of the archive at `path`; false (and the package unchanged) when the archive
    // cannot be read or its index is refused; errorString() says why.
    bool open(const QString &path);
    // Writes a complete new archive beside `path` and moves it to `path` only once complete, never
    // over an existing file; a failed save leaves nothing behind. Elements from the package are
    // copied from the archive they came from. Afterwards every element lies in the archive at `path`.
    bool save(const QString &path);
    // The same, but an existing, writable file at `path` (the package's own archive too) is replaced
    // in one step: only where the user asked for that. A read-only file is never replaced.
    bool replace(const QString &path);

    // `sourcePath` becomes the content of the area (the list grows as needed); its shown name is
    // the file's name. A path that does not exist is ignored.
    void setElement(const QString &key, int areaIndex, const QString &sourcePath);
    // Empties the area; false when it held nothing.
    bool removeElement(const QString &key, int areaIndex);
    // The filled element of an area, or null.
    const Element *element(const QString &key, int areaIndex) const;
    // The bytes of the area's file: from the archive for an element of the package, else the file
    // on the computer. False when they cannot be read (errorString() says why).
    bool elementData(const QString &key, int areaIndex, QByteArray &out) const;
    // Data of the package may go to the model `otherModel`.
    bool isCompatible(const QString &otherModel) const;
    // Filled areas over all categories.
    int elementCount() const;
    QString errorString() const { return error; }

    QMap<QString, Category> categories;
    QString filePath;
    QString modelName;

private:
    bool write(const QString &path, bool replacing);
    // Entry names for every filled element, in map and area order: "%1.%2" (area index, suffix of
    // the file); a name another category already took gets "_2", "_3", ... after the index.
    QMap<QString, QList<QString>> entryNamesForSave() const;

    mutable QString error;
};

}

Q_DECLARE_METATYPE(qel::vkpr::file::PackageFile)
