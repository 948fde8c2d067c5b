// Rhythm data of one Rhythm area, in the five layouts rhythm files come in.
#include "file/RhythmDataFile.h"

#include "data/KeyboardInfo.h"
#include "file/FileBytes.h"
#include "file/FileResult.h"

#include <cstring>

namespace qel::vkpr::file {

namespace {
// A C-string comparison of the file's leading bytes: a NUL in the file ends the text early.
bool beginsWithText(const QByteArray &bytes, const char *text)
{
    const int n = static_cast<int>(std::strlen(text));
    // The size is checked first, so strncmp is given no more than the file's length.
    return bytes.size() >= n && std::strncmp(bytes.constData(), text, static_cast<size_t>(n)) == 0;
}
}

void RhythmDataFile::clear()
{
}

RhythmDataFile::Kind RhythmDataFile::kindOf(const QByteArray &bytes)
{
    qint32 declaredSize = 0;
    // The declared size must equal the whole file, e.g. a 640-byte file must hold 640 at offset 4.
    if (beginsWithText(bytes, "AC07") && FileBytes::readLE32(bytes, 4, declaredSize) && declaredSize == bytes.size())
        return Kind::Plain;
    if (beginsWithText(bytes, "ACZF")) {
        // The header records the payload length: a cut-off file is recognised as broken.
        quint16 length = 0;
        // At least one payload byte is required, and the little-endian length at offset 12 must
        // cover the rest, e.g. a 776-byte file needs 500 there.
        if (bytes.size() > wrappedHeaderSize && FileBytes::readLEU16(bytes, 12, length)
            && length == bytes.size() - wrappedHeaderSize)
            return Kind::Wrapped;
        return Kind::Invalid;
    }
    quint16 recordSize = 0;
    qint16 recordType = 0;
    // The big-endian record size at 18 plus the 64-byte header must give the file size, and the
    // record type at 22 must be 11.
    if (beginsWithText(bytes, "ORVEN Music Lib") && FileBytes::readBEU16(bytes, 18, recordSize)
        && recordSize + libraryHeaderSize == bytes.size() && FileBytes::readBE16(bytes, 22, recordType)
        && recordType == 11)
        return Kind::Library;
    quint16 rawSize = 0;
    // Raw is tried last, so a file that also fits an earlier layout is taken as that one.
    if (bytes.size() > 18 && FileBytes::readLEU16(bytes, 0, rawSize) && rawSize == bytes.size())
        return Kind::Raw;
    return Kind::Invalid;
}

int RhythmDataFile::parse(const QByteArray &bytes)
{
    // `kind` is stored even when recognition fails, so isValid() reflects the last parse.
    kind = kindOf(bytes);
    switch (kind) {
    case Kind::Plain:
    case Kind::Raw:
        data = bytes;
        return FileResult::Success;
    case Kind::Wrapped:
        // Only the payload is kept. serialise() later writes a new header carrying the current
        // model.
        data = bytes.mid(wrappedHeaderSize);
        return FileResult::Success;
    case Kind::Library:
        data = bytes.mid(libraryHeaderSize);
        return FileResult::Success;
    case Kind::Invalid:
        break;
    }
    // A failed parse clears `data`, so no earlier payload is left behind.
    data.clear();
    return FileResult::FormatError;
}

int RhythmDataFile::serialise(QByteArray &out)
{
    // The layout is decided from `data` itself, not from `kind`, so the stored payload decides how
    // it is written.
    switch (kindOf(data)) {
    case Kind::Plain:
        out = data;
        return FileResult::Success;
    case Kind::Raw: {
        // The zero-filled header gets the tag at 0, up to eight model bytes at 4 and the length at
        // 12–13, the same fields kindOf() checks.
        out = QByteArray(wrappedHeaderSize, '\0');
        out.replace(0, 4, "ACZF");
        const QByteArray model = data::KeyboardInfo::modelNameForFiles(data::KeyboardInfo::currentModelName())
                                     .toLatin1()
                                     .left(8); // the name field ends where the length field begins
        out.replace(4, model.size(), model);
        // The payload size is written as two little-endian bytes, e.g. 600 bytes gives 0x58 then
        // 0x02.
        out[12] = static_cast<char>(data.size() & 0xFF);
        out[13] = static_cast<char>((data.size() >> 8) & 0xFF);
        out.append(data);
        return FileResult::Success;
    }
    // Any data that is neither Plain nor Raw cannot be written.
    default:
        return FileResult::FormatError;
    }
}

bool RhythmDataFile::isValid()
{
    return kind != Kind::Invalid;
}

}
