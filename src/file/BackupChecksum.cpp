// The sha256sum-compatible checksum file beside a backup.
#include "file/BackupChecksum.h"

#include "file/NewFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qel::vkpr::file {

namespace {

// A checksum line is short; a large file under that name is no checksum file.
constexpr qint64 maxSidecarSize = 64 * 1024;

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

}

QString BackupChecksum::sidecarPath(const QString &backupPath)
{
    return backupPath + QStringLiteral(".sha256");
}

QByteArray BackupChecksum::line(const QByteArray &fileBytes, const QString &fileName)
{
    return digest(fileBytes) + "  " + QFile::encodeName(fileName) + '\n';
}

bool BackupChecksum::write(const QString &backupPath, const QByteArray &fileBytes, QString *error)
{
    const QByteArray text = line(fileBytes, QFileInfo(backupPath).fileName());
    return NewFile::write(sidecarPath(backupPath), text, NewFile::Mode::Replace, error) == NewFile::Status::Success;
}

BackupChecksum::State BackupChecksum::check(const QString &backupPath, const QByteArray &fileBytes)
{
    QFile sidecar(sidecarPath(backupPath));
    if (!sidecar.exists())
        return State::Missing;
    if (!sidecar.open(QIODevice::ReadOnly) || sidecar.size() > maxSidecarSize)
        return State::Unreadable;
    // The first line, as sha256sum writes it: the digest, a blank, a blank or '*', the name. The
    // name is not compared: a backup renamed together with its checksum file is still checked.
    static const QRegularExpression pattern(QStringLiteral("^([0-9a-fA-F]{64}) [ *].+$"));
    const QString first = QString::fromUtf8(sidecar.readLine(maxSidecarSize)).trimmed();
    const QRegularExpressionMatch match = pattern.match(first);
    if (!match.hasMatch())
        return State::Unreadable;
    return match.captured(1).toLatin1().toLower() == digest(fileBytes) ? State::Matches : State::Mismatch;
}

}
