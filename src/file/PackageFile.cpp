// A package: user data files of several categories and areas in one ZIP archive with an index.
#include "file/PackageFile.h"

#include "data/KeyboardInfo.h"
#include "file/NewFile.h"
#include "file/PackageIndex.h"
#include "file/ZipHandler.h"
#include "file/ZipWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>


namespace qel::vkpr::file {

const char *const PackageFile::fileSuffix = "PK7";

namespace {

using etc::ZipHandler;

// The suffix an entry keeps: what follows the last dot of the file's name, without anything that
// could make the entry's name more than a plain name.
QString entrySuffix(const QString &fileName)
{
    // For example, "Lead.SY!X" gives "SYX", and "notes" (no dot) gives "", so its entry is named
    // by the area index alone.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    QString suffix;
    if (dot >= 0) {
        for (const QChar c : fileName.mid(dot + 1)) {
            // Only ASCII letters, digits, '_' and '-' survive, so a suffix can never bring a slash
            // or a dot into the entry name. Non-ASCII letters are dropped too.
            if (c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')))
                suffix += c;
        }
    }
    return suffix;
}


}

bool PackageFile::open(const QString &path)
{
    error.clear();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QByteArray bytes;
    // A thrown ZipHandler::Error::T is reported as "not a package". A false return means the index
    // entry could not be read, including one larger than maxEntrySize, and describe() tells why.
    try {
        ZipHandler::Error::T why = ZipHandler::Error::NoError;
        if (!ZipHandler::readFile(absolute, QLatin1String(PackageIndex::entryName), bytes, maxEntrySize, &why)) {
            error = QCoreApplication::translate("PackageFile", "the index ") + ZipHandler::describe(why);
            return false;
        }
    } catch (ZipHandler::Error::T) {
        error = QCoreApplication::translate("PackageFile", "it is not a package (no archive with an index)");
        return false;
    }
    PackageIndex index;
    if (!PackageIndex::parse(bytes, index, &error))
        return false;

    // The categories are built in a local map and assigned only after every line has passed, so a
    // refused index leaves categories, modelName and filePath as they were.
    QMap<QString, Category> read;
    for (const PackageIndex::Line &line : index.lines) {
        Category category{line.key, {}};
        for (const PackageIndex::Area &area : line.areas) {
            // The index comes from outside: an entry it names is only ever a plain name.
            if (!area.entryName.isEmpty() && !ZipHandler::isSafeEntryName(area.entryName)) {
                error = QCoreApplication::translate("PackageFile", "the index names an entry outside the package: \"%1\"").arg(area.entryName);
                return false;
            }
            Element element;
            // Loaded elements refer to archive entries only. Their bytes are read later, on
            // demand, by elementData().
            element.fromPackage = true;
            element.entryName = area.entryName;
            element.name = area.name;
            category.elements << element;
        }
        // When two index lines share a key, the later line replaces the earlier one.
        read.insert(category.key, category);
    }
    categories = read;
    modelName = index.modelName;
    filePath = absolute;
    return true;
}

QMap<QString, QList<QString>> PackageFile::entryNamesForSave() const
{
    QMap<QString, QList<QString>> names;
    // Other tools may look entries up without regard to case.
    QSet<QString> taken{QString::fromLatin1(PackageIndex::entryName).toUpper()};
    for (const Category &category : categories) {
        QList<QString> &list = names[category.key];
        for (int i = 0; i < category.elements.size(); ++i) {
            const Element &element = category.elements.at(i);
            if (element.isEmpty()) {
                // An empty area keeps its position with an empty name, so list entry i still
                // matches area i in both the index and the archive.
                list << QString();
                continue;
            }
            const QString suffix =
                entrySuffix(element.fromPackage ? element.entryName : QFileInfo(element.sourcePath).fileName());
            const QString dot = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
            QString name = QString::number(i) + dot;
            // The taken set spans all categories. If two categories both hold a ".syx" file in
            // area 0, the first one met gets "0.syx" and the second "0_2.syx".
            for (int n = 2; taken.contains(name.toUpper()); ++n)
                name = QStringLiteral("%1_%2").arg(i).arg(n) + dot;
            taken.insert(name.toUpper());
            list << name;
        }
    }
    return names;
}

bool PackageFile::save(const QString &path)
{
    return write(path, false);
}

bool PackageFile::replace(const QString &path)
{
    return write(path, true);
}

bool PackageFile::write(const QString &path, bool replacing)
{
    error.clear();
    const QFileInfo target(path);
    const QString targetPath = target.absoluteFilePath();
    // The names are computed once and used three times: for the index, for the archive entries,
    // and for the elements after commit().
    const QMap<QString, QList<QString>> names = entryNamesForSave();

    PackageIndex index;
    index.modelName = modelName;
    for (const Category &category : categories) {
        PackageIndex::Line line{category.key, {}};
        for (int i = 0; i < category.elements.size(); ++i) {
            const Element &element = category.elements.at(i);
            line.areas << PackageIndex::Area{names[category.key].at(i), element.isEmpty() ? QString() : element.name};
        }
        index.lines << line;
    }

    // The archive is written to a temporary beside the target. When any step below returns early,
    // the NewFile destructor removes that temporary.
    NewFile out(targetPath, replacing ? NewFile::Mode::Replace : NewFile::Mode::NoReplace);
    if (!out.open()) {
        // In NoReplace mode with an existing target, NewFile's own "already exists" message is
        // shown. Every other failure is reported as an unwritable folder.
        error = QFileInfo::exists(targetPath) && !replacing
            ? out.errorString()
            : QCoreApplication::translate("PackageFile", "the folder %1 cannot be written: %2")
                  .arg(QDir::toNativeSeparators(target.absolutePath()), out.errorString());
        return false;
    }
    const auto cannotWrite = [this](const etc::ZipWriter &zip) {
        error = QCoreApplication::translate("PackageFile", "the new package cannot be written");
        if (!zip.errorString().isEmpty())
            error += QStringLiteral(": ") + zip.errorString();
        return false;
    };
    {
        // The block ends the writer's lifetime before commit() moves the file into place.
        etc::ZipWriter zip(out);
        if (!zip.add(QLatin1String(PackageIndex::entryName), index.toBytes()))
            return cannotWrite(zip);
        // One whole entry at a time in memory.
        for (const Category &category : categories) {
            for (int i = 0; i < category.elements.size(); ++i) {
                if (category.elements.at(i).isEmpty())
                    continue;
                QByteArray bytes;
                // elementData() reads package elements from filePath, the old archive, which is
                // still intact. Even when replacing that same file, the new file only takes the
                // name at commit(), so every old entry has already been copied. elementData() sets
                // the error text itself.
                if (!elementData(category.key, i, bytes))
                    return false;
                if (!zip.add(names[category.key].at(i), bytes))
                    return cannotWrite(zip);
            }
        }
        if (!zip.close())
            return cannotWrite(zip);
    }
    if (out.commit() != NewFile::Status::Success) {
        error = out.errorString();
        return false;
    }

    // Everything now lies in the new archive.
    for (Category &category : categories) {
        for (int i = 0; i < category.elements.size(); ++i) {
            Element &element = category.elements[i];
            if (element.isEmpty())
                continue;
            element.fromPackage = true;
            element.entryName = names[category.key].at(i);
        }
    }
    filePath = targetPath;
    return true;
}

void PackageFile::setElement(const QString &key, int areaIndex, const QString &sourcePath)
{
    const QFileInfo info(sourcePath);
    // A negative index or a path that is not an existing file is ignored without any report.
    if (areaIndex < 0 || !info.isFile())
        return;
    Category &category = categories[key];
    category.key = key;
    // Missing areas are padded with empty elements: areaIndex 3 on an empty list adds three empty
    // elements, then the file goes at index 3.
    while (category.elements.size() <= areaIndex)
        category.elements << Element{};
    Element element;
    element.sourcePath = info.absoluteFilePath();
    element.name = info.fileName();
    category.elements[areaIndex] = element;
}

bool PackageFile::removeElement(const QString &key, int areaIndex)
{
    if (!element(key, areaIndex))
        return false;
    Category &category = categories[key];
    category.elements[areaIndex] = Element{};
    // Empty areas are trimmed from the end, and a category left with none is removed from the map,
    // so it no longer appears in the index.
    while (!category.elements.isEmpty() && category.elements.last().isEmpty())
        category.elements.removeLast();
    if (category.elements.isEmpty())
        categories.remove(key);
    return true;
}

const PackageFile::Element *PackageFile::element(const QString &key, int areaIndex) const
{
    const auto found = categories.constFind(key);
    if (found == categories.constEnd() || areaIndex < 0 || areaIndex >= found->elements.size())
        return nullptr;
    const Element &element = found->elements.at(areaIndex);
    // An empty element also yields null, so callers need only a single pointer test.
    return element.isEmpty() ? nullptr : &element;
}

bool PackageFile::elementData(const QString &key, int areaIndex, QByteArray &out) const
{
    const Element *found = element(key, areaIndex);
    if (!found) {
        error = QCoreApplication::translate("PackageFile", "%1 area %2 holds nothing").arg(key).arg(areaIndex);
        return false;
    }
    if (!found->fromPackage) {
        QFile file(found->sourcePath);
        // A file larger than maxEntrySize gets the same "cannot be read" message as one that
        // cannot be opened.
        if (!file.open(QIODevice::ReadOnly) || file.size() > maxEntrySize) {
            error = QCoreApplication::translate("PackageFile", "%1 cannot be read").arg(QDir::toNativeSeparators(found->sourcePath));
            return false;
        }
        out = file.readAll();
        return true;
    }
    try {
        ZipHandler::Error::T why = ZipHandler::Error::NoError;
        // Package elements are read from the archive at filePath, with the same size limit.
        if (ZipHandler::readFile(filePath, found->entryName, out, maxEntrySize, &why))
            return true;
        error = QCoreApplication::translate("PackageFile", "entry \"%1\" %2").arg(found->entryName, ZipHandler::describe(why));
    } catch (ZipHandler::Error::T) {
        error = QCoreApplication::translate("PackageFile", "entry \"%1\" is missing from %2").arg(found->entryName, QDir::toNativeSeparators(filePath));
    }
    return false;
}

bool PackageFile::isCompatible(const QString &otherModel) const
{
    return data::KeyboardInfo::modelsCompatible(modelName, otherModel);
}

int PackageFile::elementCount() const
{
    int count = 0;
    for (const Category &category : categories) {
        for (const Element &element : category.elements)
            count += element.isEmpty() ? 0 : 1;
    }
    return count;
}

}
