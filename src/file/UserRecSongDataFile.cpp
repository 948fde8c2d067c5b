// A song of the multi-track recorder.
#include "file/UserRecSongDataFile.h"

#include "data/UserRecSongDataCategory.h"

namespace qel::vkpr::file {

UserRecSongDataFile::UserRecSongDataFile()
{
    // Starts from the cleared state, calling clear() without virtual dispatch.
    UserRecSongDataFile::clear();
}

QString UserRecSongDataFile::expectedTag() const
{
    return QStringLiteral("MRFH");
}

int UserRecSongDataFile::initialCrc() const
{
    // The CRC starts from 0, as for the Song file.
    return 0;
}

int UserRecSongDataFile::categoryNumber() const
{
    return 37;
}

const data::DataCategory *UserRecSongDataFile::category() const
{
    return data::UserRecSongDataCategory::instance();
}

// Conversion for a target only raises the required version.
int UserRecSongDataFile::convertForTarget(const QVariant &version)
{
    return raiseRequiredVersion(version);
}

}
