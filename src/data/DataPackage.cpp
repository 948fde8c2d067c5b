// The list of a package's items as files on the computer, and its plain text form.
#include "data/DataPackage.h"

#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/NewFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

namespace qel::vkpr::data {

const char *const DataPackage::headerLine = "ORVEN MUSIC DATA PACKAGE 2010";

DataPackage::DataPackage(QObject *parent)
    : QObject(parent)
{
}

bool DataPackage::save(const QString &filePath) const
{
    const KeyboardInfo *profile = KeyboardInfo::currentProfile();
    QString text = QLatin1String(headerLine) + QLatin1Char('\n');
    // Without a current profile the line is a bare "KEYBOARD:"; load() still accepts it and gives
    // an empty model name.
    text += QStringLiteral("KEYBOARD:") + (profile ? profile->modelName().trimmed() : QString()) + QLatin1Char('\n');
    for (const DataPackageElement &element : items) {
        // Items without a category are left out. An item for DSP, area 2, path "a.DS7" becomes
        // "DSP:2:a.DS7".
        if (element.category)
            text += QStringLiteral("%1:%2:%3\n").arg(element.category->upperName()).arg(element.areaNum).arg(element.filePath);
    }
    return file::NewFile::write(filePath, text.toUtf8()) == file::NewFile::Status::Success;
}

bool DataPackage::load(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    // Every check that can fail comes before model, folder and items change, so a failed load
    // leaves the package as it was.
    if (in.readLine() != QLatin1String(headerLine))
        return false;
    const QString keyboard = in.readLine();
    const int at = keyboard.indexOf(QLatin1String("KEYBOARD:"));
    if (at < 0)
        return false;
    // The model is everything after "KEYBOARD:", untrimmed, even if text precedes the key.
    model = keyboard.mid(at + int(qstrlen("KEYBOARD:")));
    folder = QFileInfo(filePath).absolutePath();
    items.clear();
    const KeyboardInfo *profile = KeyboardInfo::currentProfile();
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(QLatin1Char(':'));
        // Without a current profile every item line is skipped, yet the load still succeeds with
        // an empty list.
        if (fields.size() != 3 || !profile)
            continue;
        const DataCategory *category = nullptr;
        for (const CategoryAreas &areas : profile->categoryAreas()) {
            if (areas.category && areas.category->upperName() == fields.at(0))
                category = areas.category;
        }
        bool ok = false;
        // An area field such as "x" fails toInt() and drops the line.
        const int area = fields.at(1).toInt(&ok);
        if (category && ok)
            items << DataPackageElement{category, fields.at(2), area};
    }
    return true;
}

QString DataPackage::resolvedPath(const DataPackageElement &element) const
{
    if (element.filePath.isEmpty() || folder.isEmpty())
        return element.filePath;
    // QDir::filePath() returns an absolute path unchanged; "a.DS7" with folder "/pkg" gives
    // "/pkg/a.DS7".
    return QDir(folder).filePath(element.filePath);
}

void DataPackage::append(const DataPackageElement &element)
{
    // Removing first keeps at most one item per category and area; the new item goes to the end.
    remove(element.category, element.areaNum);
    items << element;
}

void DataPackage::remove(const DataCategory *category, int areaNum)
{
    // Walking backwards keeps removeAt() from shifting the next unchecked entry into the current
    // index.
    for (int i = items.size() - 1; i >= 0; --i) {
        if (items.at(i).category == category && items.at(i).areaNum == areaNum)
            items.removeAt(i);
    }
}

void DataPackage::clear()
{
    items.clear();
}

void DataPackage::copyFrom(const DataPackage *other)
{
    if (!other || other == this)
        return;
    items = other->items;
    model = other->model;
    folder = other->folder;
}

}
