// Writing a new ZIP archive through minizip.
#include "file/ZipWriter.h"
#include "file/ZipHandler.h"

namespace qel::vkpr::etc {

ZipWriter::ZipWriter(const QString &zipPath)
    : zip(zipOpen(ZipHandler::nativePath(zipPath).constData(), APPEND_STATUS_CREATE))
{
}

ZipWriter::~ZipWriter()
{
    if (zip)
        zipClose(zip, nullptr);
}

bool ZipWriter::add(const QString &entryName, const QByteArray &bytes)
{
    if (!zip || !ok)
        return false;
    const zip_fileinfo info{}; // date 0, attributes 0
    ok = zipOpenNewFileInZip(zip, entryName.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                             Z_DEFLATED, Z_DEFAULT_COMPRESSION)
        == ZIP_OK;
    if (!ok)
        return false;
    // minizip takes at most 4 GB at once; entries here are far smaller, but write in pieces anyway.
    for (qint64 done = 0; ok && done < bytes.size();) {
        const unsigned piece = unsigned(qMin<qint64>(bytes.size() - done, 1 << 20));
        ok = zipWriteInFileInZip(zip, bytes.constData() + done, piece) == ZIP_OK;
        done += piece;
    }
    ok = zipCloseFileInZip(zip) == ZIP_OK && ok;
    return ok;
}

bool ZipWriter::close()
{
    if (!zip)
        return false;
    const bool closed = zipClose(zip, nullptr) == ZIP_OK;
    zip = nullptr;
    return closed && ok;
}

}
