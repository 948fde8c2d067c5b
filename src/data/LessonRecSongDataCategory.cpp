// Fixed answers of the Lesson Rec Song category.
#include "data/LessonRecSongDataCategory.h"

#include "file/LessonRecSongDataFile.h"

namespace qel::vkpr::data {

// Returns the one shared instance from detail::singleton; the constructor is private, so this is
// the only way to reach the category.
LessonRecSongDataCategory *LessonRecSongDataCategory::instance()
{
    return detail::singleton<LessonRecSongDataCategory>();
}

QString LessonRecSongDataCategory::fileExtension() const
{
    return QStringLiteral(".LRF");
}

const char *LessonRecSongDataCategory::fileTag() const
{
    return "LRFH";
}

QString LessonRecSongDataCategory::displayName() const
{
    return QStringLiteral("Lesson Rec Song");
}

QString LessonRecSongDataCategory::upperName() const
{
    return QStringLiteral("LESSONRECSONG");
}

int LessonRecSongDataCategory::number() const
{
    // 38 sets this category apart from Music Preset's 39; Phrase and Phrase Set both return 35.
    return 38;
}

QSharedPointer<file::AbstractFile> LessonRecSongDataCategory::createFile() const
{
    // Builds the file through the base helper clearedFile, with LessonRecSongDataFile as its type.
    return clearedFile<file::LessonRecSongDataFile>();
}

int LessonRecSongDataCategory::emptyAreaSize() const
{
    // Reports 0 where Music Preset reports 43.
    return 0;
}

bool LessonRecSongDataCategory::hasSizeLimit() const
{
    return true;
}

QString LessonRecSongDataCategory::iconStem() const
{
    return QStringLiteral("song");
}

}
