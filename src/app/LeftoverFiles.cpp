// Start-up clean-up of the temporary files that interrupted writes left behind.
#include "app/LeftoverFiles.h"

#include "app/Settings.h"
#include "file/NewFile.h"
#include "file/ScratchFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace qel::vkpr::etc {

namespace {

// Deep enough for the Vault's fan-out folders, shallow enough to stay quick in a large data folder.
constexpr int MaxDepth = 3;

void collect(const QString &folder, int depth, QStringList &out)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || out.contains(canonical))
        return;
    out << canonical;
    if (depth >= MaxDepth)
        return;
    // Links are not followed: a link to elsewhere is not one of our folders.
    const QFileInfoList children = QDir(canonical).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &child : children) {
        if (!child.isSymLink())
            collect(child.absoluteFilePath(), depth + 1, out);
    }
}

}

QStringList LeftoverFiles::folders()
{
    const Settings *settings = Settings::instance();
    QStringList list;
    for (const QString &root : {settings->mainDataDirectory, settings->waveDataDirectory}) {
        if (!root.isEmpty())
            collect(root, 0, list);
    }
    return list;
}

int LeftoverFiles::remove()
{
    int removed = 0;
    for (const QString &folder : folders())
        removed += file::NewFile::removeLeftovers(folder);
    // Private folders of runs that were killed (drags, packages, conversions).
    removed += file::ScratchFolder::removeLeftovers();
    return removed;
}

}
