// One kind of user data the keyboard keeps in numbered memory areas; one singleton per kind.
#pragma once

#include "data/Singleton.h"

#include <QIcon>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace qel::vkpr::file {
class AbstractFile;
}

namespace qel::vkpr::data {

class DataCategory : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(DataCategory)

public:
    // Extensions accepted when files are chosen for this category; by default fileExtension() alone.
    virtual QStringList fileExtensions() const;
    // Extension (with the dot) of files written for this category.
    virtual QString fileExtension() const = 0;
    // Four-character tag written into a user data file.
    virtual const char *fileTag() const = 0;
    // Empty, or the four-character tag of the member records of a grouped file.
    virtual const char *memberTag() const;
    // Closes a file or member record: "EODA" for every category.
    virtual const char *endTag() const;
    virtual QIcon largeIcon() const;
    virtual QIcon smallIcon() const;
    virtual QString displayName() const = 0;
    // displayName() in the user's language, for what the window shows (files keep displayName()).
    QString translatedName() const;
    // Upper-case key used by views, category masks and messages.
    virtual QString upperName() const = 0;
    // Category number on the wire and in files; member and group categories share one.
    virtual int number() const = 0;
    // The areas share one memory pool whose free space the keyboard reports.
    virtual bool hasCategoryMemory() const;
    // A new, cleared object of the category's file class.
    virtual QSharedPointer<file::AbstractFile> createFile() const = 0;
    // Size of an empty area's data, -1 where that does not apply.
    virtual int emptyAreaSize() const;
    virtual bool isDeletable() const;
    // Default names of received files begin with the model name.
    virtual bool fileNameHasModel() const;
    virtual QString fileNameInfix() const;
    // One area's data is limited by the profile's maxDataSize().
    virtual bool hasSizeLimit() const;
    // 1 for the categories that the package sender handles as one group, else 0.
    virtual int groupKey() const;
    // Stem of the icon resources ":/images/<stem>24.png" and ":/images/<stem>16.png".
    virtual QString iconStem() const = 0;

    // The member category of a protocol number (never a group category), or null.
    static DataCategory *categoryForNumber(int number);
    // "*" + each accepted extension, for file dialogs and the computer-side views.
    static QStringList fileFilters(const DataCategory *category);

    // Category combo boxes carry this dynamic property: a QStringList of upperName() values,
    // where the single entry "ALL" means every category.
    static const char *const categoryMaskProperty;
    static QStringList allCategoriesMask();
    static bool maskIncludes(const QStringList &mask, const DataCategory *category);

protected:
    DataCategory() = default;

    template <class File>
    static QSharedPointer<file::AbstractFile> clearedFile()
    {
        QSharedPointer<File> made = QSharedPointer<File>::create();
        made->clear();
        return made;
    }
};

}
