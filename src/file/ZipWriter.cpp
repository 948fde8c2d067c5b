// Writing a new ZIP archive through minizip.
#include "file/ZipWriter.h"

#include "file/NewFile.h"

#include <QFile>

#include <climits>

namespace qel::vkpr::etc {

namespace {

// minizip's file functions over the new file's device: every byte goes through the one writer.
// The device's reason for a failure is taken at once: the next call on it clears it.
ZipWriter::Stream &streamOf(voidpf opaque)
{
    return *static_cast<ZipWriter::Stream *>(opaque);
}

QFile &deviceOf(voidpf opaque)
{
    return streamOf(opaque).out->device();
}

voidpf ZCALLBACK openStream(voidpf opaque, const void *, int)
{
    return deviceOf(opaque).isOpen() ? opaque : nullptr;
}

uLong ZCALLBACK readStream(voidpf, voidpf, void *, uLong)
{
    return 0;
}

uLong ZCALLBACK writeStream(voidpf opaque, voidpf, const void *buffer, uLong size)
{
    ZipWriter::Stream &stream = streamOf(opaque);
    if (size > uLong(INT_MAX))
        return 0;
    if (stream.out->write(QByteArray::fromRawData(static_cast<const char *>(buffer), int(size))))
        return size;
    stream.error = stream.out->errorString();
    return 0;
}

ZPOS64_T ZCALLBACK tellStream(voidpf opaque, voidpf)
{
    return ZPOS64_T(deviceOf(opaque).pos());
}

long ZCALLBACK seekStream(voidpf opaque, voidpf, ZPOS64_T offset, int origin)
{
    QFile &device = deviceOf(opaque);
    qint64 to = qint64(offset);
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        to += device.pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        to += device.size();
    if (device.seek(to))
        return 0;
    streamOf(opaque).error = device.errorString();
    return -1;
}

int ZCALLBACK closeStream(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK streamError(voidpf opaque, voidpf)
{
    return streamOf(opaque).error.isEmpty() ? 0 : 1;
}

}

ZipWriter::ZipWriter(file::NewFile &out)
{
    stream.out = &out;
    zlib_filefunc64_def functions{openStream, readStream, writeStream, tellStream,
                                  seekStream, closeStream, streamError, &stream};
    zip = zipOpen2_64(QFile::encodeName(out.temporaryPath()).constData(), APPEND_STATUS_CREATE, nullptr, &functions);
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
