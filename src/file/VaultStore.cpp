// Content-addressed objects of the Vault.
#include "file/VaultStore.h"

#include "file/AbstractFile.h"
#include "file/NewFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace qel::vkpr::file {

// The store keeps only this folder path and no other state, so every call below goes to the disk.
VaultStore::VaultStore(const QString &root) : objectsDir(QDir(root).filePath(QStringLiteral("objects"))) {}

QString VaultStore::hashOf(const QByteArray &bytes)
{
    // The 32-byte digest becomes 64 hex characters, and toHex writes lower-case digits, so every
    // result passes isHash.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

bool VaultStore::isHash(const QString &text)
{
    // Only exactly 64 lower-case hex digits pass; upper-case digits, dots or separators fail, so a
    // name such as "../x" is never joined into a path by the checked methods below.
    if (text.size() != 64)
        return false;
    for (QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

QString VaultStore::objectPath(const QString &hash) const
{
    // Objects are spread over subfolders named by the first two digits; for example, hash 3fa9…
    // lands in objects/3f/3fa9…. This method does not check the name itself, while get, contains,
    // sizeOnDisk and remove call isHash first.
    return QDir(objectsDir).filePath(hash.left(2) + QLatin1Char('/') + hash);
}

QString VaultStore::put(const QByteArray &bytes, QString *error, bool *added)
{
    const QString hash = hashOf(bytes);
    // Cleared first so that every failure leaves it false; only a new NoReplace write sets it.
    if (added)
        *added = false;
    const QString path = objectPath(hash);
    // The two-digit subfolder may not exist yet; mkpath also succeeds when it already does.
    if (!QDir().mkpath(QFileInfo(path).path())) {
        if (error)
            *error = QCoreApplication::translate("VaultStore", "%1 cannot be made").arg(QFileInfo(path).path());
        return QString();
    }
    QString why;
    switch (NewFile::write(path, bytes, NewFile::Mode::NoReplace, &why)) {
    case NewFile::Status::Success:
        if (added)
            *added = true;
        return hash;
    case NewFile::Status::Exists:
        // Same name, same content: unless the one there was damaged, which is then replaced.
        if (get(hash, nullptr))
            return hash;
        // The file there failed get's checks (unreadable, too large or not matching its name), so
        // it is overwritten; `added` stays false even though bytes were written.
        if (NewFile::write(path, bytes, NewFile::Mode::Replace, &why) == NewFile::Status::Success)
            return hash;
        break;
    case NewFile::Status::CannotWrite:
        break;
    }
    if (error)
        *error = why.isEmpty() ? QCoreApplication::translate("VaultStore", "%1 cannot be written").arg(path) : why;
    return QString();
}

bool VaultStore::get(const QString &hash, QByteArray *bytes, QString *error) const
{
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!isHash(hash))
        return fail(QCoreApplication::translate("VaultStore", "\"%1\" is no object name").arg(hash));
    QFile f(objectPath(hash));
    // A file that cannot be opened is reported as missing, whatever the cause.
    if (!f.open(QIODevice::ReadOnly))
        return fail(QCoreApplication::translate("VaultStore", "object %1 is missing from the Vault").arg(hash.left(12)));
    // The size is checked before readAll, so an oversized file is never loaded into memory.
    if (f.size() > AbstractFile::maxFileSize)
        return fail(QCoreApplication::translate("VaultStore", "object %1 is damaged (too large)").arg(hash.left(12)));
    const QByteArray read = f.readAll();
    // Every read is hashed again. On a mismatch, `bytes` is left untouched.
    if (hashOf(read) != hash)
        return fail(QCoreApplication::translate("VaultStore", "object %1 is damaged (its content does not match its name)").arg(hash.left(12)));
    // `bytes` may be null to only verify the object, as put does.
    if (bytes)
        *bytes = read;
    return true;
}

bool VaultStore::contains(const QString &hash) const
{
    // Only checks that a file exists under the name; its content is verified by get, not here.
    return isHash(hash) && QFileInfo(objectPath(hash)).isFile();
}

qint64 VaultStore::sizeOnDisk(const QString &hash) const
{
    return isHash(hash) ? QFileInfo(objectPath(hash)).size() : 0;
}

QStringList VaultStore::objects() const
{
    QStringList found;
    QDirIterator it(objectsDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // A file counts only when its name is a hash and its parent folder carries that hash's
        // first two digits; for example, objects/ab/3fa9… is skipped, and any other file is left
        // alone.
        if (isHash(it.fileName()) && it.fileInfo().dir().dirName() == it.fileName().left(2))
            found << it.fileName();
    }
    return found;
}

int VaultStore::removeUnreferenced(const QSet<QString> &referenced)
{
    // With an empty `referenced` set, every object found is removed.
    return remove(objects(), referenced);
}

int VaultStore::remove(const QStringList &hashes, const QSet<QString> &referenced)
{
    int removed = 0;
    for (const QString &hash : hashes) {
        if (!isHash(hash) || referenced.contains(hash))
            continue;
        // Only files that were actually deleted are counted, so a hash listed twice counts once.
        if (QFile::remove(objectPath(hash)))
            ++removed;
        // rmdir only removes an empty folder, so trying it after each removal leaves folders that
        // still hold objects.
        QDir(objectsDir).rmdir(hash.left(2));
    }
    return removed;
}

}
