/*
 * Writes a file by filling a hidden temporary beside the target, flushing and fsyncing it,
 * renaming it onto the final name and then syncing the folder so the rename itself survives a
 * crash. A NewFile is used as open(), then write() or device(), then commit() or discard(). The
 * destructor discards, so an object dropped before commit() removes its temporary. Replace mode
 * renames over the target after copying its permission bits; NoReplace mode moves only onto a free
 * name, trying alternative names when a generator was given. Each temporary's name carries the
 * writer's pid, which lets removeLeftovers() delete files whose writer no longer runs.
 */
#include "NewFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel::vkpr::file {

namespace {

// Both the name builder and the leftover scan key on this suffix, so changing it leaves older
// temporaries outside the cleanup.
const QString kSuffix = QStringLiteral(".vktmp");

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

// ".<target name>.<pid>-<random>.vktmp": hidden, tied to the process that wrote it, and short enough
// for any file system however long the target's name is.
QString temporaryName(const QString &targetName)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString random;
    for (int i = 0; i < 6; ++i)
        random += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    // For example, target "song.PK7", pid 4120 and random "k3x9qa" give
    // ".song.PK7.4120-k3x9qa.vktmp". Target names longer than 80 characters are cut to their first
    // 80.
    return QStringLiteral(".%1.%2-%3%4").arg(targetName.left(80)).arg(::getpid()).arg(random, kSuffix);
}

const QRegularExpression &temporaryPattern()
{
    // Capture 1 is the pid. DotMatchesEverythingOption lets the target part hold any character, a
    // newline included.
    static const QRegularExpression pattern(QStringLiteral("^\\..*\\.(\\d+)-[a-z0-9]{6}\\.vktmp$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

void syncFolder(const QString &folder)
{
    // fsync on the directory makes the rename durable. A folder that cannot be opened is skipped,
    // because the file's own data was already synced before the rename.
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A file without any write permission bit is read-only even for root, who access() would let write.
bool isReadOnly(const QByteArray &path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return false;
    // A path that cannot be stat'ed, such as one that does not exist yet, counts as not read-only.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.constData(), W_OK) != 0;
}

// Moves source to target only when target does not exist. errno is set when it returns false.
bool renameNoReplace(const QByteArray &source, const QByteArray &target)
{
    // With RENAME_NOREPLACE, an existing target makes the call fail with EEXIST in a single step,
    // with no window between the check and the move.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only "flag not supported" errors fall through to the fallbacks; EEXIST and every other error
    // are returned at once.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return false;
    // No RENAME_NOREPLACE here: a hard link is created only where no name exists.
    if (::link(source.constData(), target.constData()) == 0) {
        ::unlink(source.constData());
        return true;
    }
    // Only "links not supported" errors go on to the placeholder fallback; link's EEXIST is
    // returned unchanged.
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != EXDEV)
        return false;
    // Neither (a file system without links): reserve the name, then move over our own reservation.
    const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    ::close(fd);
    // rename replaces only the empty placeholder made just above. On failure the placeholder is
    // removed and errno is restored for the caller.
    if (std::rename(source.constData(), target.constData()) == 0)
        return true;
    const int error = errno;
    ::unlink(target.constData());
    errno = error;
    return false;
}

}

NewFile::NewFile(const QString &target, Mode mode)
    : m_target(QFileInfo(target).absoluteFilePath())
    , m_mode(mode)
{
}

NewFile::NewFile(const QString &target, std::function<QString(int)> alternative)
    : m_target(QFileInfo(target).absoluteFilePath())
    , m_mode(Mode::NoReplace)
    , m_alternative(std::move(alternative))
{
}

NewFile::~NewFile()
{
    discard();
}

bool NewFile::open()
{
    const QFileInfo info(m_target);
    // With an alternative, an existing target is no error here, because commit() picks another
    // name. Replace mode never checks existence at this point.
    if (m_mode == Mode::NoReplace && !m_alternative && info.exists()) {
        m_error = QStringLiteral("%1 already exists").arg(QDir::toNativeSeparators(m_target));
        return false;
    }
    const QDir folder = info.absoluteDir();
    // Temporaries left in this folder by writers that no longer run are removed before a new one
    // is added.
    removeLeftovers(folder.path());
    for (int attempt = 0; attempt < 8; ++attempt) {
        m_temp.setFileName(folder.filePath(temporaryName(info.fileName())));
        if (m_temp.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            m_open = true;
            return true;
        }
        // Another try is made only for a name collision, where the open failed and the name
        // exists. Any other failure, such as permission denied, stops the loop and reports that
        // error.
        if (m_temp.error() != QFileDevice::OpenError || QFileInfo::exists(m_temp.fileName()) == false)
            break;
    }
    m_error = m_temp.errorString();
    return false;
}

bool NewFile::write(const QByteArray &bytes)
{
    if (!m_open)
        return false;
    // Test hook: half the bytes reach the file before the process is killed, leaving a partial
    // temporary for a crash test.
    if (bytes.size() > 1 && killsAt("write")) {
        m_temp.write(bytes.left(bytes.size() / 2));
        m_temp.flush();
        killPoint("write");
    }
    // A short write counts as a failure. The bytes already written stay in the temporary until
    // discard() or the destructor removes it.
    if (m_temp.write(bytes) == bytes.size())
        return true;
    m_error = m_temp.errorString();
    return false;
}

NewFile::Status NewFile::commit()
{
    if (!m_open) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("nothing was written");
        return Status::CannotWrite;
    }
    // The data must be on the disk before the rename; otherwise a crash could leave the final name
    // on an empty or partial file.
    if (!m_temp.flush() || ::fsync(m_temp.handle()) != 0) {
        // When QFile reports no error, the failure came from fsync, so errno describes it.
        m_error = m_temp.error() != QFileDevice::NoError ? m_temp.errorString() : systemError(errno);
        discard();
        return Status::CannotWrite;
    }
    m_temp.close();
    const QByteArray source = encoded(m_temp.fileName());
    killPoint("move");

    if (m_mode == Mode::Replace) {
        const QByteArray target = encoded(m_target);
        // This is checked before the rename because rename would replace a read-only file whenever
        // the folder is writable.
        if (isReadOnly(target)) {
            m_error = QStringLiteral("%1 is read-only").arg(QDir::toNativeSeparators(m_target));
            discard();
            return Status::CannotWrite;
        }
        // The replacement keeps the permissions the user gave the file it replaces.
        struct stat st;
        // The mask 07777 keeps the permission, setuid, setgid and sticky bits. When the target is
        // gone, the temporary keeps the mode it was created with.
        if (::stat(target.constData(), &st) == 0)
            ::chmod(source.constData(), st.st_mode & 07777);
        if (std::rename(source.constData(), target.constData()) != 0) {
            m_error = systemError(errno);
            discard();
            return Status::CannotWrite;
        }
    } else {
        const QDir folder = QFileInfo(m_target).absoluteDir();
        QString name = m_target;
        // The loop tries the target first, then alternative(2), alternative(3) and so on up to
        // alternative(9999). A failure once n reaches 10000 stops the search.
        for (int n = 2; !renameNoReplace(source, encoded(name)); ++n) {
            const int error = errno;
            if (error != EEXIST || !m_alternative || n > 9999) {
                m_error = error == EEXIST ? QStringLiteral("%1 already exists").arg(QDir::toNativeSeparators(m_target))
                                          : systemError(error);
                discard();
                // Exists is returned only for a taken name. Either way the temporary is removed.
                return error == EEXIST ? Status::Exists : Status::CannotWrite;
            }
            name = folder.filePath(m_alternative(n));
        }
        // target() now reports the name the file actually took, which may be an alternative.
        m_target = name;
    }
    m_open = false;
    syncFolder(QFileInfo(m_target).absolutePath());
    return Status::Success;
}

void NewFile::discard()
{
    // The guard makes discard() run only once: after commit() or an earlier discard(), the
    // destructor touches nothing.
    if (!m_open)
        return;
    m_open = false;
    m_temp.close();
    m_temp.remove();
}

NewFile::Status NewFile::write(const QString &target, const QByteArray &bytes, Mode mode, QString *error)
{
    NewFile file(target, mode);
    Status status = Status::CannotWrite;
    if (!file.open())
        status = (mode == Mode::NoReplace && QFileInfo::exists(target)) ? Status::Exists : Status::CannotWrite;
    else if (file.write(bytes))
        status = file.commit();
    if (error)
        *error = file.errorString();
    return status;
}

NewFile::Status NewFile::moveIntoPlace(const QString &source, const QString &target, QString *error)
{
    if (renameNoReplace(encoded(source), encoded(target))) {
        syncFolder(QFileInfo(target).absolutePath());
        return Status::Success;
    }
    // errno is saved at once, because the string building below may change it.
    const int code = errno;
    if (error)
        *error = code == EEXIST ? QStringLiteral("%1 already exists").arg(QDir::toNativeSeparators(target))
                                : systemError(code);
    return code == EEXIST ? Status::Exists : Status::CannotWrite;
}

bool NewFile::killsAt(const char *point)
{
    // Read once: package saves write through here many times.
    static const QByteArray wanted = qgetenv("VK_TEST_KILL_AT");
    // An unset or empty variable turns off every hook; otherwise only the point whose name equals
    // it exactly ("write" or "move") kills the process.
    return !wanted.isEmpty() && wanted == point;
}

void NewFile::killPoint(const char *point)
{
    if (killsAt(point))
        ::raise(SIGKILL);
}

bool NewFile::isTemporaryName(const QString &fileName)
{
    return temporaryPattern().match(fileName).hasMatch();
}

int NewFile::removeLeftovers(const QString &dir)
{
    int removed = 0;
    // The wildcard only narrows the listing; the regular expression below confirms the full shape
    // of each name.
    const QStringList names = QDir(dir).entryList(QStringList{QStringLiteral(".*") + kSuffix},
                                                  QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = temporaryPattern().match(name);
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const qint64 pid = match.captured(1).toLongLong(&ok);
        // Another running program's file is still being written.
        if (!ok || pid <= 0 || pid > 0x7fffffff || pid == ::getpid()
            || (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            continue;
        // A file that cannot be removed is simply not counted.
        if (QFile::remove(QDir(dir).filePath(name)))
            ++removed;
    }
    return removed;
}

}
