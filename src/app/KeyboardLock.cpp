// The lock is keyed by the keyboard, so independent keyboards (and tests with their own simulated
// keyboards) never wait for each other.
#include "app/KeyboardLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

namespace qel::vkpr::etc {

namespace {

// The home folder of the account, not $HOME: sudo, cron and ssh logins set that differently for
// one and the same user.
QString accountHome()
{
    if (const passwd *entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return QString::fromLocal8Bit(entry->pw_dir);
    return {};
}

}

KeyboardLock::KeyboardLock(const QString &key) : key_(key), path(filePath(key)), lock(path)
{
    // Held for as long as a program talks to the keyboard: only a dead owner makes it stale.
    lock.setStaleLockTime(0);
}

bool KeyboardLock::tryLock(int waitMs)
{
    if (lock.isLocked())
        return true;
    QDir().mkpath(QFileInfo(path).path());
    return lock.tryLock(waitMs);
}

QString KeyboardLock::pathKey(const QString &path)
{
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QStringList missing;
    // The nearest part that exists is resolved; a folder still to be made keeps the rest as written.
    while (!info.exists() && !info.isRoot() && !info.fileName().isEmpty()) {
        missing.prepend(info.fileName());
        info.setFile(info.path());
    }
    QString resolved = info.canonicalFilePath();
    if (resolved.isEmpty())
        resolved = info.absoluteFilePath();
    for (const QString &part : qAsConst(missing))
        resolved = QDir(resolved).filePath(part);
    return QStringLiteral("path:") + resolved;
}

QString KeyboardLock::folder()
{
    const QString shared = QStringLiteral("/run/lock");
    if (::access(shared.toLocal8Bit().constData(), W_OK | X_OK) == 0)
        return shared;
    const QString home = accountHome();
    if (!home.isEmpty())
        return QDir(home).filePath(QStringLiteral(".local/state/vaultkeeper/locks"));
    // No account entry at all: the machine's temporary folder, each user's lock names apart.
    return QStringLiteral("/tmp");
}

QString KeyboardLock::filePath(const QString &key)
{
    // A readable part for people looking at the folder, a digest so that no two keys share a file.
    QString readable = key.right(40);
    readable.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QString name = QStringLiteral("vaultkeeper-keyboard-%1-%2").arg(QString::fromLatin1(digest), readable);
    const QString dir = folder();
    if (dir == QLatin1String("/tmp"))
        name += QStringLiteral("-%1").arg(::getuid());
    return QDir(dir).filePath(name + QStringLiteral(".lock"));
}

QString KeyboardLock::inUseText(const QStringList &keyboards)
{
    if (keyboards.isEmpty())
        return QCoreApplication::translate("KeyboardLock",
                                           "Another program is talking to the keyboard; close it or wait until it has finished.");
    return QCoreApplication::translate("KeyboardLock",
                                       "Another program is talking to the keyboard on %1; close it or wait until it has finished.")
        .arg(keyboards.join(QStringLiteral(", ")));
}

}
