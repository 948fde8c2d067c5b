// Writing a new ZIP archive through minizip: whole entries, deflated at the default level, with a
// zeroed file-info record (no date, no attributes), no extra fields, no comment.
#pragma once

#include <minizip/zip.h>

#include <QByteArray>
#include <QString>

namespace qel::vkpr::file {
class NewFile;
}

namespace qel::vkpr::etc {

class ZipWriter
{
public:
    // Writes the archive into `out`, which is opened and must outlive the writer; the caller
    // commits it once close() succeeded.
    explicit ZipWriter(file::NewFile &out);
    // An archive not closed yet is closed; a caller that cares calls close() itself.
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    bool isOpen() const { return zip != nullptr; }
    bool add(const QString &entryName, const QByteArray &bytes);
    // Writes the central directory; false when any write failed on the way.
    bool close();
    // Why a write failed (the system's reason), when known.
    QString errorString() const { return stream.error; }

    struct Stream
    {
        file::NewFile *out = nullptr;
        QString error;
    };

private:
    Stream stream;
    zipFile zip = nullptr;
    bool ok = true;
};

}
