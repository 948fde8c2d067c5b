// A song recorded in lesson mode.
#include "file/LessonRecSongDataFile.h"

#include "data/LessonRecSongDataCategory.h"

namespace qel::vkpr::file {

LessonRecSongDataFile::LessonRecSongDataFile()
{
    // Calls clear() qualified, so the version this class sees resets the state; a virtual call
    // from a constructor would not reach classes derived further anyway.
    LessonRecSongDataFile::clear();
}

QString LessonRecSongDataFile::expectedTag() const
{
    return QStringLiteral("LRFH");
}

int LessonRecSongDataFile::initialCrc() const
{
    return 0;
}

int LessonRecSongDataFile::categoryNumber() const
{
    return 38;
}

const data::DataCategory *LessonRecSongDataFile::category() const
{
    return data::LessonRecSongDataCategory::instance();
}

int LessonRecSongDataFile::convertForTarget(const QVariant &version)
{
    // No conversion of its own: the result is whatever raiseRequiredVersion() gives for `version`.
    return raiseRequiredVersion(version);
}

}
