// Reading ZIP archives through minizip: whole entries into memory or into a folder, with every size
// and name from the archive treated as outside input.
#pragma once

#include <minizip/unzip.h>

#include <QByteArray>
#include <QDir>
#include <QString>

namespace qel::vkpr::etc {

class ZipHandler
{
public:
    struct Error
    {
        enum T : int {
            NoError = 0,
            Damaged = 1,    // the entry's data cannot be read back intact (short, bad CRC, unknown method)
            OpenFailed = 2, // the archive cannot be opened, or has no such entry
            TooLarge = 3,   // the entry claims, or inflates to, more than the caller allows
            UnsafeName = 4, // the entry's name would leave the folder it is extracted into
            WriteFailed = 5,
        };
    };

    // Names longer than this are cut (as minizip hands them over).
    static constexpr int maxNameBytes = 600;

    // Reads entry `entryName` (minizip's default case sensitivity) whole into `out`. Throws
    // Error::OpenFailed when the archive cannot be opened or has no such entry; false for an entry
    // that cannot be read or is larger than `maxSize` (the reason in `why`).
    static bool readFile(const QString &zipPath, const QString &entryName, QByteArray &out, qint64 maxSize,
                         Error::T *why = nullptr);
    // The current entry's name, decoded as UTF-8.
    static bool currentFileName(unzFile zip, QString &name);
    // Reads the current entry whole: exactly its declared size, which must not pass `maxSize`. The
    // data is inflated here with a bounded output, so an entry whose data goes on past its declared
    // size is refused instead of being cut or inflated without end; the CRC is checked.
    static bool readCurrentFile(unzFile zip, QByteArray &out, qint64 maxSize, Error::T *why = nullptr);
    // Writes the current entry into `folder` under its own name; a name that is absolute, climbs
    // out, holds a folder part or a drive letter is refused and nothing is written.
    static bool extractCurrentFile(unzFile zip, const QDir &folder, qint64 maxSize, Error::T *why = nullptr);
    // Every entry from the first to the last; stops at the first that cannot be extracted.
    static bool extractAll(const QString &zipPath, const QDir &folder, qint64 maxSize, Error::T *why = nullptr);

    // A plain file name that stays inside whatever folder it is joined to.
    static bool isSafeEntryName(const QString &name);
    // The path as minizip takes it: the absolute form in the local 8-bit encoding.
    static QByteArray nativePath(const QString &path);
    // A sentence about an error, for messages ("is damaged", "is too large", ...).
    static QString describe(Error::T error);
};

}
