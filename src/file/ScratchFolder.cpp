// mkdtemp gives a fresh folder with mode 0700; the process id in its name tells a live run's folder
// from a dead one's.
#include "file/ScratchFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <signal.h>
#include <unistd.h>

namespace qel::vkpr::file {

namespace {

const QString Prefix = QStringLiteral("vaultkeeper-scratch-");

QString parentOrTemp(const QString &parent)
{
    return parent.isEmpty() ? QDir::tempPath() : parent;
}

}

ScratchFolder::ScratchFolder(const QString &parent)
{
    QByteArray pattern = QFile::encodeName(QDir(parentOrTemp(parent)).filePath(Prefix + QStringLiteral("%1-XXXXXX").arg(::getpid())));
    if (::mkdtemp(pattern.data()))
        folder = QFile::decodeName(pattern);
}

ScratchFolder::~ScratchFolder()
{
    remove();
}

QString ScratchFolder::newPath(const QString &stem)
{
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("%1-%2").arg(++counter).arg(stem));
}

void ScratchFolder::remove()
{
    if (folder.isEmpty())
        return;
    QDir(folder).removeRecursively();
    folder.clear();
}

int ScratchFolder::removeLeftovers(const QString &parent)
{
    static const QRegularExpression pattern(QStringLiteral("^%1(\\d+)-[A-Za-z0-9]{6}$").arg(Prefix));
    const QDir dir(parentOrTemp(parent));
    int removed = 0;
    for (const QString &name : dir.entryList({Prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 pid = match.captured(1).toLongLong(&ok);
        // A folder of a run still going on (ours or another program's) stays.
        if (!ok || pid <= 0 || pid > 0x7fffffff || ::kill(pid_t(pid), 0) == 0 || errno == EPERM)
            continue;
        // Only a folder that is ours to remove: a symbolic link under that name is left alone.
        const QFileInfo info(dir.filePath(name));
        if (info.isSymLink() || info.ownerId() != ::getuid())
            continue;
        if (QDir(info.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

}
