// Disk and file-manager helpers over QStorageInfo, QStandardPaths and QFile.
#include "app/DiskUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

namespace qel::vkpr::etc {

DiskSpace diskSpace(const QDir &dir)
{
    DiskSpace space;
    if (!dir.exists())
        return space;
    const QStorageInfo storage(dir.absolutePath());
    if (!storage.isValid() || !storage.isReady())
        return space;
    space.freeBytes = quint64(std::max<qint64>(0, storage.bytesAvailable()));
    space.totalBytes = quint64(std::max<qint64>(0, storage.bytesTotal()));
    return space;
}

QString volumeLabel(const QString &rootPath)
{
    if (rootPath.isEmpty())
        return QString();
    const QStorageInfo storage(rootPath);
    return storage.isValid() && storage.isReady() ? storage.name() : QString();
}

QFileInfoList driveList()
{
    // Real devices only: the kernel's pseudo file systems (proc, sysfs, tmpfs, ...) hold no SD card.
    QStringList roots{QStringLiteral("/")};
    for (const QStorageInfo &storage : QStorageInfo::mountedVolumes()) {
        if (storage.isValid() && storage.isReady() && storage.device().startsWith("/dev/")
            && !roots.contains(storage.rootPath()))
            roots << storage.rootPath();
    }
    std::sort(roots.begin() + 1, roots.end());
    QFileInfoList drives;
    for (const QString &root : roots)
        drives << QFileInfo(root);
    return drives;
}

bool moveToTrash(const QString &path)
{
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The home trash lives in the data folder, which a fresh account may not have yet. Where it cannot
    // be made, Qt reports success and moves the file into "files" under the working folder: refuse.
    const QDir trash(QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Trash")));
    for (const QString &part : {QStringLiteral("files"), QStringLiteral("info")}) {
        if (!QDir().mkpath(trash.filePath(part)) || !QFileInfo(trash.filePath(part)).isDir())
            return false;
    }
    QString where;
    if (!QFile::moveToTrash(absolute, &where))
        return false;
    if (QFileInfo(where).isAbsolute())
        return true;
    // Not in a trash after all: put it back.
    QFile::rename(where, absolute);
    return false;
}

QString uniqueFileName(const QDir &dir, const QString &fileName)
{
    if (!QFileInfo::exists(dir.filePath(fileName)))
        return fileName;
    // "name.ext" -> "name (2).ext"; a name without a base (".hidden") keeps its dot in front.
    const QFileInfo info(fileName);
    QString base = info.completeBaseName();
    QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    if (base.isEmpty()) {
        base = fileName;
        suffix.clear();
    }
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
}

bool copyFilesToDirectory(const QFileInfoList &files, const QDir &dir)
{
    if (files.isEmpty() || !dir.exists())
        return false;
    for (const QFileInfo &file : files) {
        if (!file.isFile())
            return false;
        // QFile::copy never replaces an existing file; if another writer takes the free name
        // between the look-up and the copy, try the next one.
        for (int attempt = 0;; ++attempt) {
            const QString target = dir.filePath(uniqueFileName(dir, file.fileName()));
            if (QFile::copy(file.absoluteFilePath(), target))
                break;
            if (!QFileInfo::exists(target) || attempt >= 16)
                return false;
        }
    }
    return true;
}

bool renameFile(const QString &oldPath, const QString &newPath)
{
    static const QRegularExpression tooShort(QStringLiteral("\\A[./]*.\\z"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const QString newName = QFileInfo(newPath).fileName();
    if (tooShort.match(newName).hasMatch() || safeFileName(newName) != newName)
        return false;
    return QFile::rename(oldPath, newPath);
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::home().absoluteFilePath(QStringLiteral("Documents")) : documents;
}

bool ensureDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    return QFileInfo(path).isDir() || QDir().mkpath(path);
}

QString safeFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("_");
    static const QRegularExpression reserved(QStringLiteral("\\A(?:con|prn|aux|nul|com[1-9]|lpt[1-9])\\z"));
    if (reserved.match(name.toLower()).hasMatch())
        return name + QLatin1Char('_');
    QString safe = name;
    if (safe.startsWith(QLatin1Char('.')))
        safe[0] = QLatin1Char('_');
    // Control characters (NUL above all) would cut or garble the name on its way to the file system.
    for (QChar &c : safe) {
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    }
    return safe;
}

}
