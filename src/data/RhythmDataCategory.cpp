// Fixed answers of the Rhythm category.
#include "data/RhythmDataCategory.h"

#include "file/RhythmDataFile.h"

namespace qel::vkpr::data {

RhythmDataCategory *RhythmDataCategory::instance()
{
    return detail::singleton<RhythmDataCategory>();
}

QStringList RhythmDataCategory::fileExtensions() const
{
    // Three accepted extensions. The first equals fileExtension(), which is the default.
    return {QStringLiteral(".AC7"), QStringLiteral(".Z00"), QStringLiteral(".CKF")};
}

QString RhythmDataCategory::fileExtension() const
{
    return QStringLiteral(".AC7");
}

const char *RhythmDataCategory::fileTag() const
{
    // "ERRH" is also the tag of the Scale and Song Sequencer categories, so this tag alone does
    // not tell these categories apart.
    return "ERRH";
}

QString RhythmDataCategory::displayName() const
{
    return QStringLiteral("Rhythm");
}

QString RhythmDataCategory::upperName() const
{
    return QStringLiteral("RHYTHM");
}

int RhythmDataCategory::number() const
{
    return 30;
}

QSharedPointer<file::AbstractFile> RhythmDataCategory::createFile() const
{
    return clearedFile<file::RhythmDataFile>();
}

// Rhythm sizes are checked against a limit, as for Song, Tone, Multi Track Rec Song and Song
// Sequencer.
bool RhythmDataCategory::hasSizeLimit() const
{
    return true;
}

QString RhythmDataCategory::iconStem() const
{
    return QStringLiteral("rhythm");
}

}
