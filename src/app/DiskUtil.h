// Disk and file-manager helpers the views, file classes and audio commands share.
#pragma once

#include <QDir>
#include <QFileInfoList>
#include <QString>

namespace qel::vkpr::etc {

struct DiskSpace
{
    quint64 freeBytes = 0;  // available to this user
    quint64 totalBytes = 0;
};

// Space on the volume holding dir; both zero when it cannot be told (callers treat that as no room).
DiskSpace diskSpace(const QDir &dir);

// The file system label of the volume mounted at rootPath; empty when there is none.
QString volumeLabel(const QString &rootPath);

// Roots of the mounted volumes a user may pick an SD card from, "/" first.
QFileInfoList driveList();

// Moves a file or folder to the desktop trash; false when it is missing or the trash refuses.
bool moveToTrash(const QString &path);

// Copies files into dir. An existing file is never overwritten: the copy gets the first free
// name of the form "name (2).ext", "name (3).ext", ... False for an empty list, a folder in the
// list, or the first copy that fails (copies made before it stay).
bool copyFilesToDirectory(const QFileInfoList &files, const QDir &dir);

// The free name copyFilesToDirectory would use for fileName in dir.
QString uniqueFileName(const QDir &dir, const QString &fileName);
// "name.ext" -> "name (n).ext": the n-th of those names.
QString numberedFileName(const QString &fileName, int n);

// Renames (or moves) a file. Refused: a new name that is a single character after any run of dots
// and slashes ("a", ".", ".."), a name the safe-file-name rule would change, an existing target.
bool renameFile(const QString &oldPath, const QString &newPath);

// The user's documents folder.
QString documentsFolder();

// Creates path with all missing parents; true when the folder exists afterwards.
bool ensureDirectory(const QString &path);

// A name that is safe to use as one file name: never empty, ".", ".." or a reserved device name,
// no leading dot, no path separators or characters file systems reject.
QString safeFileName(const QString &name);

}
