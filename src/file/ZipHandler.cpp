// Reading ZIP archives through minizip, with every size and name from the archive treated as outside input.
#include "file/ZipHandler.h"
#include "file/NewFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <climits>
#include <memory>

namespace qel::vkpr::etc {

namespace {

// Stores the reason when the caller asked for one and returns false, so callers can write return
// failed(...).
bool failed(ZipHandler::Error::T error, ZipHandler::Error::T *why)
{
    if (why)
        *why = error;
    return false;
}

struct UnzCloser
{
    // The handle closes the archive when it leaves scope, including when readFile throws after
    // opening.
    void operator()(void *zip) const { unzClose(static_cast<unzFile>(zip)); }
};
using UnzHandle = std::unique_ptr<void, UnzCloser>;

// Unlike the read functions, a failure to open throws OpenFailed instead of returning false.
UnzHandle openArchive(const QString &zipPath)
{
    UnzHandle zip(unzOpen(ZipHandler::nativePath(zipPath).constData()));
    if (!zip)
        throw ZipHandler::Error::OpenFailed;
    return zip;
}

// Inflates the raw deflate data of the open current entry into exactly `size` bytes. One byte of
// room more than declared tells an entry that would go on (a bomb declaring a small size) apart.
ZipHandler::Error::T inflateCurrent(unzFile zip, QByteArray &out, qint64 size)
{
    // One spare byte: for a declared size of 100, there are 101 bytes of room, and filling the
    // 101st gives TooLarge. readCurrentFile caps size at INT_MAX - 1, so size + 1 still fits an
    // int.
    QByteArray buffer(int(size) + 1, Qt::Uninitialized);
    z_stream stream{};
    // Negative window bits make zlib read raw deflate with no zlib header, matching the raw data
    // minizip hands over.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return ZipHandler::Error::Damaged;
    stream.next_out = reinterpret_cast<Bytef *>(buffer.data());
    stream.avail_out = uInt(buffer.size());
    char input[1 << 16];
    ZipHandler::Error::T result = ZipHandler::Error::NoError;
    for (;;) {
        // Another 64 KiB of stored data is fetched only once inflate has used up what it had.
        if (stream.avail_in == 0) {
            const int got = unzReadCurrentFile(zip, input, sizeof input);
            if (got <= 0) { // a read error, or the data ends before the stream does
                result = ZipHandler::Error::Damaged;
                break;
            }
            stream.next_in = reinterpret_cast<Bytef *>(input);
            stream.avail_in = uInt(got);
        }
        const int status = inflate(&stream, Z_NO_FLUSH);
        // Checked before the status, so data that runs past the declared size is TooLarge even
        // when the stream ends right there.
        if (qint64(stream.total_out) > size) {
            result = ZipHandler::Error::TooLarge;
            break;
        }
        if (status == Z_STREAM_END)
            break;
        // Z_BUF_ERROR with no input left only means more bytes are needed, so the loop refills. A
        // full output buffer cannot reach this point, because filling the spare byte is already
        // TooLarge.
        if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_in == 0)) {
            result = ZipHandler::Error::Damaged;
            break;
        }
    }
    // A stream that ends early is Damaged; for example, 80 bytes when 100 were declared.
    if (result == ZipHandler::Error::NoError && qint64(stream.total_out) != size)
        result = ZipHandler::Error::Damaged;
    // Runs on every path after a successful init, freeing zlib's state.
    inflateEnd(&stream);
    if (result == ZipHandler::Error::NoError) {
        // Drops the spare byte; on failure, `out` keeps its old content.
        buffer.resize(int(size));
        out = buffer;
    }
    return result;
}

}

QByteArray ZipHandler::nativePath(const QString &path)
{
    return QFile::encodeName(QFileInfo(path).absoluteFilePath());
}

bool ZipHandler::isSafeEntryName(const QString &name)
{
    // The 255 limit counts UTF-8 bytes, so 100 characters of three bytes each (300 bytes) are
    // refused.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.toUtf8().size() > 255)
        return false;
    for (const QChar c : name) {
        // Folder separators of either kind and drive letters; control characters have no place in a name.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

QString ZipHandler::describe(Error::T error)
{
    switch (error) {
    case Error::NoError: return QString();
    case Error::Damaged: return QCoreApplication::translate("ZipHandler", "is damaged");
    case Error::OpenFailed: return QCoreApplication::translate("ZipHandler", "cannot be opened");
    case Error::TooLarge: return QCoreApplication::translate("ZipHandler", "is larger than a package entry may be");
    case Error::UnsafeName: return QCoreApplication::translate("ZipHandler", "has a name that leads outside its folder");
    case Error::WriteFailed: return QCoreApplication::translate("ZipHandler", "cannot be written");
    }
    // Reached only for a value outside the enum, such as an int cast into T.
    return QString();
}

bool ZipHandler::readFile(const QString &zipPath, const QString &entryName, QByteArray &out, qint64 maxSize,
                          Error::T *why)
{
    const UnzHandle zip = openArchive(zipPath);
    // A missing entry throws just as a failed open does, so callers handle both cases in one
    // catch.
    if (unzLocateFile(zip.get(), entryName.toUtf8().constData(), 0) != UNZ_OK)
        throw Error::OpenFailed;
    return readCurrentFile(zip.get(), out, maxSize, why);
}

bool ZipHandler::currentFileName(unzFile zip, QString &name)
{
    // One byte longer than maxNameBytes and zero-filled, so a name cut at 600 bytes still ends in
    // a zero.
    char buffer[maxNameBytes + 1] = {};
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, buffer, maxNameBytes, nullptr, 0, nullptr, 0) != UNZ_OK)
        return false;
    // size_filename is the length the archive claims; capping it keeps fromUtf8 inside the buffer.
    // For example, a 900-byte name becomes its first 600 bytes.
    name = QString::fromUtf8(buffer, int(qMin<uLong>(info.size_filename, maxNameBytes)));
    return true;
}

bool ZipHandler::readCurrentFile(unzFile zip, QByteArray &out, qint64 maxSize, Error::T *why)
{
    unz_file_info64 info;
    // This first call fetches only sizes, CRC and method, with no name buffer.
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return failed(Error::Damaged, why);
    // Checked before anything is allocated: the sizes are whatever the archive claims.
    const qint64 limit = qMin<qint64>(maxSize, INT_MAX - 1);
    // Also capped at INT_MAX - 1, so a maxSize of several GB still keeps inflateCurrent's size + 1
    // buffer within an int.
    if (info.uncompressed_size > quint64(limit))
        return failed(Error::TooLarge, why);
    // Only stored (0) and deflate are accepted; any other method counts as damage.
    if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
        return failed(Error::Damaged, why);
    const qint64 size = qint64(info.uncompressed_size);

    // Raw: minizip hands over the stored bytes and the inflating happens above, bounded.
    int method = 0;
    int level = 0;
    // The final 1 opens the entry raw; `method` then tells which path below handles the data.
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
        return failed(Error::Damaged, why);
    Error::T result = Error::NoError;
    QByteArray bytes;
    if (method == Z_DEFLATED) {
        result = inflateCurrent(zip, bytes, size);
    } else if (info.compressed_size != info.uncompressed_size) {
        result = Error::Damaged;
    } else {
        bytes.resize(int(size));
        qint64 done = 0;
        while (done < size) {
            // Reads in pieces of at most 1 MiB; a read that returns nothing leaves `done` short,
            // which becomes Damaged.
            const int got = unzReadCurrentFile(zip, bytes.data() + done, unsigned(qMin<qint64>(size - done, 1 << 20)));
            if (got <= 0)
                break;
            done += got;
        }
        if (done != size)
            result = Error::Damaged;
    }
    // A failed close only counts when nothing failed before, so the first reason is the one
    // reported.
    if (unzCloseCurrentFile(zip) != UNZ_OK && result == Error::NoError)
        result = Error::Damaged;
    // The CRC of the bytes produced is compared with the one the entry declares; `out` is set only
    // when they match.
    if (result == Error::NoError
        && crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())) != info.crc)
        result = Error::Damaged;
    if (result != Error::NoError)
        return failed(result, why);
    out = bytes;
    return true;
}

bool ZipHandler::extractCurrentFile(unzFile zip, const QDir &folder, qint64 maxSize, Error::T *why)
{
    QString name;
    if (!currentFileName(zip, name))
        return failed(Error::Damaged, why);
    // The name is refused before any of the entry's data is read.
    if (!isSafeEntryName(name))
        return failed(Error::UnsafeName, why);
    QByteArray bytes;
    if (!readCurrentFile(zip, bytes, maxSize, why))
        return false;
    // A file already there (or a link planted there) is replaced, never written through.
    if (file::NewFile::write(folder.filePath(name), bytes, file::NewFile::Mode::Replace) != file::NewFile::Status::Success)
        return failed(Error::WriteFailed, why);
    return true;
}

bool ZipHandler::extractAll(const QString &zipPath, const QDir &folder, qint64 maxSize, Error::T *why)
{
    const UnzHandle zip = openArchive(zipPath);
    // Every name is checked before the first file is written, so a hostile archive leaves nothing.
    for (int status = unzGoToFirstFile(zip.get()); status == UNZ_OK; status = unzGoToNextFile(zip.get())) {
        QString name;
        if (!currentFileName(zip.get(), name))
            return failed(Error::Damaged, why);
        if (!isSafeEntryName(name))
            return failed(Error::UnsafeName, why);
    }
    // The second pass starts again from the first entry, now that every name has passed.
    int status = unzGoToFirstFile(zip.get());
    for (; status == UNZ_OK; status = unzGoToNextFile(zip.get())) {
        if (!extractCurrentFile(zip.get(), folder, maxSize, why))
            return false;
    }
    // The loop ends on any status other than UNZ_OK; only the end of the list counts as success,
    // and anything else is Damaged.
    return status == UNZ_END_OF_LIST_OF_FILE || failed(Error::Damaged, why);
}

}
