// Song data of one Song area; also takes Standard MIDI and older song files as they are.
#include "file/SongDataFile.h"

#include "data/SongDataCategory.h"

namespace qel::vkpr::file {

SongDataFile::SongDataFile()
{
    SongDataFile::clear();
}

QString SongDataFile::expectedTag() const
{
    return QStringLiteral("CMFH");
}

int SongDataFile::initialCrc() const
{
    return 0;
}

int SongDataFile::categoryNumber() const
{
    return 36;
}

const data::DataCategory *SongDataFile::category() const
{
    return data::SongDataCategory::instance();
}

int SongDataFile::convertForTarget(const QVariant &version)
{
    return raiseRequiredVersion(version);
}

bool SongDataFile::isSongFile() const
{
    return true;
}

QByteArray SongDataFile::wrapConverted(const QByteArray &convertedSong)
{
    SongDataFile file;
    file.version = 0;
    file.setData(convertedSong);
    QByteArray bytes;
    file.serialise(bytes);
    return bytes;
}

}
