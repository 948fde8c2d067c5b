// Shared fixtures of the package tests.
#include "package_helper.h"

#include <minizip/zip.h>
#include <zlib.h>

#include <QFile>
#include <QProcess>

#include <tuple>

namespace packagetest {

// Each entry is deflated at the default level with zeroed file info under its UTF-8 name. After
// the first failing step, ok stays false and short-circuiting skips the remaining minizip calls,
// but the archive is still closed. An empty list yields an archive with no entries.
bool writeZip(const QString &path, const QList<Entry> &entries)
{
    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const Entry &entry : entries) {
        const zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip(zip, entry.first.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, entry.second.constData(), unsigned(entry.second.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // zipClose is evaluated first, so the handle is released even when an entry failed.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// The stored bytes inflate to 1 GiB of zeros, but the header records declaredSize and the CRC of
// declaredSize zeros, so size and CRC match the content only when declaredSize is 1 GiB.
bool writeBomb(const QString &path, const QString &entryName, quint32 declaredSize, const QList<Entry> &before)
{
    // After a full flush the compressor starts afresh, so every MiB of zeros deflates to the same
    // bytes: one chunk repeated 1024 times is a valid stream of 1 GiB.
    const QByteArray zeros(1 << 20, '\0');
    z_stream stream{};
    // Negative window bits produce a raw deflate stream with no zlib header or trailer, which is
    // the form zip entries store.
    if (deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    QByteArray chunk(1 << 16, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
    stream.avail_in = uInt(zeros.size());
    stream.next_out = reinterpret_cast<Bytef *>(chunk.data());
    stream.avail_out = uInt(chunk.size());
    deflate(&stream, Z_FULL_FLUSH);
    // This trims chunk to the bytes produced. The single call relies on the flushed output for 1
    // MiB of zeros fitting in 64 KiB.
    chunk.resize(chunk.size() - int(stream.avail_out));
    QByteArray tail(64, '\0');
    stream.next_out = reinterpret_cast<Bytef *>(tail.data());
    stream.avail_out = uInt(tail.size());
    deflate(&stream, Z_FINISH);
    tail.resize(tail.size() - int(stream.avail_out));
    deflateEnd(&stream);
    QByteArray bomb;
    for (int i = 0; i < 1024; ++i)
        bomb += chunk;
    bomb += tail;

    // The CRC is fed declaredSize zeros in pieces of at most 1 MiB, so 2.5 MiB gives pieces of 1,
    // 1 and 0.5 MiB. Because done plus piece never exceeds declaredSize, done cannot wrap.
    uLong crc = crc32(0L, Z_NULL, 0);
    for (quint32 done = 0; done < declaredSize;) {
        const quint32 piece = qMin<quint32>(declaredSize - done, quint32(zeros.size()));
        crc = crc32(crc, reinterpret_cast<const Bytef *>(zeros.constData()), piece);
        done += piece;
    }

    zipFile zip = zipOpen(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const Entry &entry : before) {
        const zip_fileinfo info{};
        ok = ok && zipOpenNewFileInZip(zip, entry.first.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                       Z_DEFLATED, Z_DEFAULT_COMPRESSION) == ZIP_OK;
        ok = ok && zipWriteInFileInZip(zip, entry.second.constData(), unsigned(entry.second.size())) == ZIP_OK;
        ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
    }
    const zip_fileinfo info{};
    // Raw mode stores the written bytes as already compressed, and zipCloseFileInZipRaw records
    // the given size and CRC instead of computing them.
    ok = ok && zipOpenNewFileInZip2(zip, entryName.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                                    Z_DEFLATED, 9, 1) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zip, bomb.constData(), unsigned(bomb.size())) == ZIP_OK;
    ok = ok && zipCloseFileInZipRaw(zip, declaredSize, crc) == ZIP_OK;
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

// This overwrites the 4-byte little-endian uncompressed size of entryName in its local and central
// headers, so 0x00100000 becomes 00 00 10 00. Headers are found by signature and matched by the
// name bytes at the fixed name offset.
bool patchClaimedSize(const QString &path, const QString &entryName, quint32 size)
{
    QByteArray bytes = readAll(path);
    const QByteArray name = entryName.toUtf8();
    int patched = 0;
    // Local headers (size at 22, name at 30) and central headers (size at 24, name at 46).
    for (const auto &[signature, sizeAt, nameAt] : {std::tuple<QByteArray, int, int>{"PK\x03\x04", 22, 30},
                                                     std::tuple<QByteArray, int, int>{"PK\x01\x02", 24, 46}}) {
        for (int at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 4)) {
            if (bytes.mid(at + nameAt, name.size()) != name)
                continue;
            for (int i = 0; i < 4; ++i)
                bytes[at + sizeAt + i] = char((size >> (8 * i)) & 0xFF);
            ++patched;
        }
    }
    // The file is rewritten only after exactly two matches. A missing entry, or an extra match
    // from another name starting with the same bytes, leaves it untouched.
    return patched == 2 && writeFile(path, bytes);
}

QByteArray indexText(const QStringList &lines)
{
    QByteArray text;
    for (const QString &line : lines)
        text += line.toUtf8() + '\n';
    return text;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // An unopenable file yields an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

int run(const QString &program, const QStringList &args, QByteArray *output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    // This returns -1 on a start timeout of 10 s, a finish timeout of 60 s, or a crash, leaving
    // output unchanged on timeout. Otherwise output holds stdout and stderr merged.
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

}
