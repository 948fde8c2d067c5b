// The lock is keyed by the keyboard, so independent keyboards (and tests with their own simulated
// keyboards) never wait for each other.
#include "app/KeyboardLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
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

KeyboardLock::KeyboardLock(const QString &key) : key_(key), path(filePath(key)) {}

KeyboardLock::~KeyboardLock()
{
    // Closing the file releases the lock; the file stays for the next holder.
    if (fd >= 0)
        ::close(fd);
}

bool KeyboardLock::tryOnce()
{
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray name = QFile::encodeName(path);
    // Never through a link: the shared folder is writable by everyone.
    int file = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Another user's lock file can be opened for reading only, which is all flock needs.
    if (file < 0 && (errno == EACCES || errno == EPERM))
        file = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return false;
    // Whatever our umask, other users must be able to open the file to take the lock after us.
    struct stat st {};
    if (::fstat(file, &st) == 0 && st.st_uid == ::getuid() && (st.st_mode & 0444) != 0444)
        ::fchmod(file, 0644);
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        ::close(file);
        return false;
    }
    fd = file;
    return true;
}

bool KeyboardLock::tryLock(int waitMs)
{
    if (isLocked())
        return true;
    QElapsedTimer waited;
    waited.start();
    while (!tryOnce()) {
        if (waitMs >= 0 && waited.elapsed() >= waitMs)
            return false;
        QThread::msleep(50);
    }
    return true;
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
