// The checksum file beside a backup: "NAME.AL7.sha256" holding one line in the form sha256sum writes
// and checks ("<64 hex digits>  NAME.AL7"). The backup format has no checksum of its own, and other
// programs read it, so the check lives beside the file instead of in it.
#pragma once

#include <QByteArray>
#include <QString>

namespace qel::vkpr::file {

class BackupChecksum
{
public:
    enum class State {
        Matches,     // the bytes are those the checksum was written for
        Missing,     // no checksum file: the bytes cannot be checked
        Mismatch,    // the bytes changed since the checksum was written
        Unreadable,  // a checksum file that cannot be read or holds no checksum line
    };

    static QString sidecarPath(const QString &backupPath);
    // The line for `fileBytes` stored under `fileName`.
    static QByteArray line(const QByteArray &fileBytes, const QString &fileName);
    // Writes the checksum file of a backup just written with `fileBytes`; a checksum file of that
    // name left from an earlier backup is replaced, since it cannot belong to the new one.
    static bool write(const QString &backupPath, const QByteArray &fileBytes, QString *error = nullptr);
    // Whether `fileBytes`, read from `backupPath`, match the checksum file beside it.
    static State check(const QString &backupPath, const QByteArray &fileBytes);
};

}
