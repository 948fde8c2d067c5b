// User data files with the common header: model, tag, format version and, for plain files,
// CRC-32, length and end tag around the payload.
#include "file/CommonFormatFile.h"

#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/FileBytes.h"
#include "file/FileResult.h"
#include "file/ModelAcceptance.h"

namespace qel::vkpr::file {

namespace {
constexpr int areaSizeSlots = 64;

// leftJustified pads but never cuts, so a name longer than 8 characters is kept whole.
QString paddedCurrentModel()
{
    // The keyboard reports 8-character names; shorter ones are space-padded to that width.
    return data::KeyboardInfo::currentModelName().trimmed().leftJustified(8, QLatin1Char(' '));
}

// Gives exactly modelFieldSize bytes: the mapped name in UTF-8, cut to 16 bytes, then NUL-padded;
// an 8-byte name gets 8 NULs.
QByteArray modelField(const QString &model)
{
    QString name = model;
    // A model read from a file keeps its NUL padding; dropping it here stops that padding from
    // being written back as part of the name.
    name.remove(QChar(0));
    name = data::KeyboardInfo::modelNameForFiles(name);
    QByteArray field = name.toUtf8().left(CommonFormatFile::modelFieldSize);
    field.append(QByteArray(CommonFormatFile::modelFieldSize - field.size(), '\0'));
    return field;
}
}

// Every header field is reset from the current profile and this class's virtual hooks; parse
// relies on this so that nothing from an earlier file survives a failed read.
void CommonFormatFile::clear()
{
    data.clear();
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    tag = expectedTag();
    model = paddedCurrentModel();
    seriesCode = profile ? profile->seriesCode() : QString();
    headerReservedA = reservedA();
    crc = static_cast<quint32>(initialCrc());
    dataCategory = category();
    // With no profile both versions are 0.
    version = requiredVersion = profile ? profile->formatVersion(category()) : 0;
    headerCategory = categoryNumber();
    headerExtraNumber = extraNumber();
    areaSizes = QList<int>();
    for (int i = 0; i < areaSizeSlots; ++i)
        areaSizes << 0;
    rawImport = false;
}

bool CommonFormatFile::hasShortHeader() const
{
    return false;
}

int CommonFormatFile::headerSize() const
{
    return plainHeaderSize;
}

int CommonFormatFile::parse(const QByteArray &bytes)
{
    clear();
    const data::DataCategory *cat = category();
    if (!cat)
        return FileResult::FormatError;

    // A Standard MIDI File is taken whole as the payload, only by song files, and skips every
    // header check and checkPayload.
    if (FileBytes::hasAt(bytes, 0, QByteArrayLiteral("MThd"))) {
        if (!isSongFile())
            return FileResult::FormatError;
        data = bytes;
        rawImport = true;
        return FileResult::Success;
    }
    // An older song file: a 90-byte header, then the song data. A file with our own header is never one,
    // even when its data holds "CMLF" at that place.
    if (FileBytes::hasAt(bytes, 90, QByteArrayLiteral("CMLF")) && !FileBytes::hasAt(bytes, 16, expectedTag().toLatin1())) {
        if (!isSongFile())
            return FileResult::FormatError;
        // The payload is everything after the 90-byte header.
        data = bytes.mid(90);
        rawImport = true;
        return FileResult::Success;
    }

    const bool shortHeader = hasShortHeader();
    const QByteArray endTag(cat->endTag());
    // A plain file needs its 32-byte header and the end tag even with an empty payload: with a
    // 4-byte end tag at least 36 bytes.
    const int minimumSize = shortHeader ? shortHeaderSize : plainHeaderSize + endTag.size();
    if (bytes.size() < minimumSize)
        return FileResult::FormatError;

    // The size check above guarantees that the model, tag and version fields lie inside the bytes.
    model = QString::fromLatin1(bytes.constData(), modelFieldSize);
    tag = QString::fromLatin1(bytes.constData() + 16, 4);
    FileBytes::readLE32(bytes, 20, version);

    // Song files write a blank model field, so model acceptance is checked only for other kinds.
    if (!isSongFile()
        && !ModelAcceptance::accepts(cat->number(),
                                     data::KeyboardInfo::modelNameForFiles(data::KeyboardInfo::currentModelName()),
                                     ModelAcceptance::normalisedFileModel(model)))
        return FileResult::FormatError;
    if (tag != expectedTag())
        return FileResult::FormatError;
    // This compares the category's protocol number with the class's own number, not a value read
    // from the file.
    headerCategory = cat->number();
    if (headerCategory != categoryNumber())
        return FileResult::FormatError;
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    // A negative version, or one newer than the profile knows for this category, is refused; with
    // no profile only version 0 passes.
    if (version < 0 || (profile ? profile->formatVersion(cat) : 0) < version)
        return FileResult::FormatError;

    QByteArray payload;
    if (shortHeader) {
        payload = bytes.mid(shortHeaderSize);
    } else {
        qint32 length = 0;
        quint32 storedCrc = 0;
        FileBytes::readLE32(bytes, 28, length);
        FileBytes::readLEU32(bytes, 24, storedCrc);
        // The stored length must account for every byte between header and end tag: a 100-byte
        // file with a 4-byte end tag needs length 64. A negative length never matches.
        if (length != bytes.size() - plainHeaderSize - endTag.size())
            return FileResult::FormatError;
        // The CRC covers the payload only, not the header or end tag.
        if (FileBytes::crc32(bytes.constData() + plainHeaderSize, length) != storedCrc)
            return FileResult::FormatError;
        if (!FileBytes::hasAt(bytes, plainHeaderSize + length, endTag))
            return FileResult::FormatError;
        crc = storedCrc;
        payload = bytes.mid(plainHeaderSize, length);
    }
    // On a refused payload data stays empty from clear().
    const int checked = checkPayload(payload);
    if (checked != FileResult::Success)
        return checked;
    data = payload;
    return FileResult::Success;
}

int CommonFormatFile::serialise(QByteArray &out)
{
    const data::DataCategory *cat = category();
    if (!cat)
        return FileResult::FormatError;
    // Never write what this class would refuse to read back.
    const int checked = checkPayload(data);
    if (checked != FileResult::Success)
        return checked;

    out.clear();
    // Only a capacity hint for the end tag; one of another length is still appended whole.
    out.reserve(data.size() + plainHeaderSize + 4);
    // Songs get 16 blanks where other kinds get the NUL-padded model name.
    out.append(isSongFile() ? QByteArray(modelFieldSize, ' ') : modelField(model));
    // The tag is cut or NUL-padded to exactly 4 bytes, so the version always starts at offset 20.
    out.append(expectedTag().toLatin1().leftJustified(4, '\0', true));
    FileBytes::appendLE32(out, version);
    if (hasShortHeader()) {
        out.append(data);
    } else {
        // CRC at 24 and length at 28, the offsets parse reads them from.
        FileBytes::appendLEU32(out, FileBytes::crc32(data));
        FileBytes::appendLE32(out, data.size());
        out.append(data);
        out.append(cat->endTag());
    }
    return FileResult::Success;
}

bool CommonFormatFile::isValid()
{
    // A raw import keeps the model clear() set, padded to 8 characters; a parsed header yields
    // exactly 16 Latin-1 characters.
    const int modelLength = rawImport ? 8 : modelFieldSize;
    return model.size() == modelLength && tagMatches();
}

bool CommonFormatFile::tagMatches()
{
    return tag == expectedTag();
}

int CommonFormatFile::reservedA() const
{
    return 0;
}

int CommonFormatFile::initialCrc() const
{
    return 0x12345678;
}

int CommonFormatFile::reservedB() const
{
    return 0;
}

int CommonFormatFile::extraNumber() const
{
    // Returned by every kind that does not override it.
    return -1;
}

int CommonFormatFile::checkPayload(const QByteArray &) const
{
    return FileResult::Success;
}

bool CommonFormatFile::isSongFile() const
{
    return false;
}

int CommonFormatFile::raiseRequiredVersion(const QVariant &version)
{
    // Only a step from 0 to 1 is made; any other pair leaves requiredVersion alone, and the result
    // is always Success.
    if (requiredVersion == 0 && version.toInt() == 1)
        requiredVersion = 1;
    return FileResult::Success;
}

}
