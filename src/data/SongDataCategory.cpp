// Fixed answers of the Song category.
#include "data/SongDataCategory.h"

#include "file/SongDataFile.h"

namespace qel::vkpr::data {

// Returns the shared instance. It is recreated by detail::singleton if the application object has
// deleted it.
SongDataCategory *SongDataCategory::instance()
{
    return detail::singleton<SongDataCategory>();
}

QStringList SongDataCategory::fileExtensions() const
{
    // Four accepted extensions, two of them lower case. The first equals fileExtension(), the
    // default.
    return {QStringLiteral(".CMF"), QStringLiteral(".cm2"), QStringLiteral(".mid"), QStringLiteral(".smf")};
}

QString SongDataCategory::fileExtension() const
{
    return QStringLiteral(".CMF");
}

const char *SongDataCategory::fileTag() const
{
    return "CMFH";
}

QString SongDataCategory::displayName() const
{
    return QStringLiteral("Song");
}

QString SongDataCategory::upperName() const
{
    return QStringLiteral("SONG");
}

int SongDataCategory::number() const
{
    return 36;
}

QSharedPointer<file::AbstractFile> SongDataCategory::createFile() const
{
    return clearedFile<file::SongDataFile>();
}

int SongDataCategory::emptyAreaSize() const
{
    // An empty Song area counts zero bytes, unlike the Song Sequencer's 817.
    return 0;
}

// Song sizes are checked against a limit.
bool SongDataCategory::hasSizeLimit() const
{
    return true;
}

QString SongDataCategory::iconStem() const
{
    return QStringLiteral("song");
}

}
