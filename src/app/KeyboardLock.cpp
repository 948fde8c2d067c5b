// The lock is keyed by the keyboard, so independent keyboards (and tests with their own simulated
// keyboards) never wait for each other.
#include "app/KeyboardLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

namespace qel::vkpr::etc {

KeyboardLock::KeyboardLock(const QString &key) : key_(key), lock(filePath(key))
{
    // Held for as long as a program talks to the keyboard: only a dead owner makes it stale.
    lock.setStaleLockTime(0);
}

bool KeyboardLock::tryLock(int waitMs)
{
    if (lock.isLocked())
        return true;
    return lock.tryLock(waitMs);
}

QString KeyboardLock::filePath(const QString &key)
{
    // A readable part for people looking at the folder, a digest so that no two keys share a file.
    QString readable = key.right(40);
    readable.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QStringLiteral("vaultkeeper-keyboard-%1-%2").arg(QString::fromLatin1(digest), readable);
    // Asked directly: without the variable Qt warns on stderr, which the command-line tool must not.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(name + QStringLiteral(".lock"));
    // The temporary folder is shared by every user: each user's programs lock for themselves.
    return QDir(QDir::tempPath()).filePath(name + QStringLiteral("-%1.lock").arg(::getuid()));
}

QString KeyboardLock::inUseText()
{
    return QCoreApplication::translate("KeyboardLock",
                                       "Another program is talking to the keyboard; close it or wait until it has finished.");
}

}
