// Fixed answers of the Multi Track Rec Song category.
#include "data/UserRecSongDataCategory.h"

#include "file/UserRecSongDataFile.h"

namespace qel::vkpr::data {

UserRecSongDataCategory *UserRecSongDataCategory::instance()
{
    return detail::singleton<UserRecSongDataCategory>();
}

QString UserRecSongDataCategory::fileExtension() const
{
    return QStringLiteral(".MRF");
}

const char *UserRecSongDataCategory::fileTag() const
{
    return "MRFH";
}

QString UserRecSongDataCategory::displayName() const
{
    return QStringLiteral("Multi Track Rec Song");
}

QString UserRecSongDataCategory::upperName() const
{
    // No spaces in this name. DemoKeyboard uses upperName() as a package element key, so this
    // exact spelling is the key.
    return QStringLiteral("MULTITRACKRECSONG");
}

int UserRecSongDataCategory::number() const
{
    return 37;
}

QSharedPointer<file::AbstractFile> UserRecSongDataCategory::createFile() const
{
    return clearedFile<file::UserRecSongDataFile>();
}

int UserRecSongDataCategory::emptyAreaSize() const
{
    // An empty area counts zero bytes, as for Song.
    return 0;
}

bool UserRecSongDataCategory::hasSizeLimit() const
{
    return true;
}

QString UserRecSongDataCategory::iconStem() const
{
    // Shares the "song" icon with SongDataCategory.
    return QStringLiteral("song");
}

}
