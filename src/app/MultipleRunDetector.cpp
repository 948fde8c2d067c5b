// Single-instance guard over a lock file in the user's runtime folder.
#include "app/MultipleRunDetector.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace qel::vkpr::etc {

const char *const MultipleRunDetector::MutexName = "Orven Qel Vault Keeper 6.0 MultipleRunDetector";

QString MultipleRunDetector::lockFilePath()
{
    QString name = QString::fromLatin1(MutexName);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(name + QStringLiteral(".lock"));
    // The temporary folder is shared by every user; one user's copy must not stop another's.
#ifdef Q_OS_UNIX
    name += QLatin1Char('-') + QString::number(::getuid());
#endif
    return QDir(QDir::tempPath()).filePath(name + QStringLiteral(".lock"));
}

MultipleRunDetector::MultipleRunDetector(QObject *parent)
    : QObject(parent)
    , lock(lockFilePath())
{
    // A running copy holds the lock for hours: only a dead owner makes it stale, never its age.
    lock.setStaleLockTime(0);
    alreadyRunning = !lock.tryLock(0);
}

}
