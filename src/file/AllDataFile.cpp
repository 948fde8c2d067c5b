// A full backup of the keyboard's user memory.
#include "file/AllDataFile.h"

#include "data/AllDataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/BackupChecksum.h"
#include "file/FileResult.h"
#include "file/NewFile.h"

#include <QFile>

namespace qel::vkpr::file {

AllDataFile::AllDataFile()
{
    // DspDataFile-style qualified call: this class's clear runs, which does the common clear and
    // then loads the current keyboard's backup area sizes over the 64 zeros it leaves.
    AllDataFile::clear();
}

QString AllDataFile::expectedTag() const
{
    return QStringLiteral("DALH");
}

int AllDataFile::initialCrc() const
{
    return 0;
}

int AllDataFile::categoryNumber() const
{
    return 31;
}

int AllDataFile::extraNumber() const
{
    return 0;
}

const data::DataCategory *AllDataFile::category() const
{
    return data::AllDataCategory::instance();
}

namespace {
// Matches the slot count the common clear fills, so both paddings give lists of the same length.
constexpr int areaSizeSlots = 64;

// Appends zeros until there are 64 entries; a longer list is kept whole. Example: {100, 28}
// becomes 100, 28 and 62 zeros.
QList<int> padded(QList<int> sizes)
{
    while (sizes.size() < areaSizeSlots)
        sizes << 0;
    return sizes;
}
}

void AllDataFile::clear()
{
    CommonFormatFile::clear();
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    // With no current profile every slot is zero.
    areaSizes = padded(profile ? profile->backupAreaSizes() : QList<int>());
}

void AllDataFile::setAreaSizes(const QList<int> &sizes)
{
    areaSizes = padded(sizes);
}

bool AllDataFile::tagMatches()
{
    if (!CommonFormatFile::tagMatches())
        return false;
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    // Both sides are padded the same way, so a profile list shorter than 64 still equals the
    // stored one; with no profile the file never matches.
    if (!profile || areaSizes != padded(profile->backupAreaSizes()))
        return false;
    // Summed in 64 bits so that many large area sizes cannot overflow; sizes {100, 28} require a
    // payload of exactly 128 bytes.
    qint64 total = 0;
    for (int size : qAsConst(areaSizes))
        total += size;
    return data.size() == total;
}

int AllDataFile::saveNew(const QByteArray &payload, const QString &path)
{
    AllDataFile file;
    file.setData(payload);
    QByteArray bytes;
    // serialise runs checkPayload first, so a payload of the wrong length returns FormatError
    // before anything reaches the disk.
    const int serialised = file.serialise(bytes);
    if (serialised != FileResult::Success)
        return serialised;
    if (NewFile::write(path, bytes) != NewFile::Status::Success)
        return FileResult::CannotWrite;
    // A backup counts only with its checksum: without it a later restore could not tell it intact.
    if (!BackupChecksum::write(path, bytes)) {
        // Takes back the backup just written, so no backup is left without its checksum file.
        QFile::remove(path);
        return FileResult::CannotWrite;
    }
    return FileResult::Success;
}

bool AllDataFile::hasShortHeader() const
{
    return true;
}

int AllDataFile::checkPayload(const QByteArray &payload) const
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    // Without a profile the layout is unknown and any payload length passes here, although
    // tagMatches then refuses the file.
    if (!profile)
        return FileResult::Success;
    qint64 total = 0;
    for (int size : profile->backupAreaSizes())
        total += size;
    return payload.size() == total ? FileResult::Success : FileResult::FormatError;
}

}
