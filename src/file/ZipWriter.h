// Writing a new ZIP archive through minizip: whole entries, deflated at the default level, with a
// zeroed file-info record (no date, no attributes), no extra fields, no comment.
#pragma once

#include <minizip/zip.h>

#include <QByteArray>
#include <QString>

namespace qel::vkpr::etc {

class ZipWriter
{
public:
    // Creates (or truncates) the archive at `zipPath`.
    explicit ZipWriter(const QString &zipPath);
    // An archive not closed yet is closed; a caller that cares calls close() itself.
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    bool isOpen() const { return zip != nullptr; }
    bool add(const QString &entryName, const QByteArray &bytes);
    // Writes the central directory; false when any write failed on the way.
    bool close();

private:
    zipFile zip = nullptr;
    bool ok = true;
};

}
