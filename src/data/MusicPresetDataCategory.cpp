// Fixed answers of the Music Preset category.
#include "data/MusicPresetDataCategory.h"

#include "file/MusicPresetDataFile.h"

namespace qel::vkpr::data {

// Returns the one shared instance from detail::singleton, the only way to reach the category.
MusicPresetDataCategory *MusicPresetDataCategory::instance()
{
    return detail::singleton<MusicPresetDataCategory>();
}

QString MusicPresetDataCategory::fileExtension() const
{
    return QStringLiteral(".MPS");
}

const char *MusicPresetDataCategory::fileTag() const
{
    return "ERRH";
}

// Returns the same tag as fileTag. Phrase Set instead names the Phrase file tag as its member tag.
const char *MusicPresetDataCategory::memberTag() const
{
    return "ERRH";
}

QString MusicPresetDataCategory::displayName() const
{
    return QStringLiteral("Music Preset");
}

QString MusicPresetDataCategory::upperName() const
{
    return QStringLiteral("MUSICPRESET");
}

int MusicPresetDataCategory::number() const
{
    return 39;
}

QSharedPointer<file::AbstractFile> MusicPresetDataCategory::createFile() const
{
    return clearedFile<file::MusicPresetDataFile>();
}

// The only category shown here answering true. ProfileValues gives each profile a
// musicPresetMemorySize: 131068 from the current-platform answers and 65532 on the lumenC1
// profiles.
bool MusicPresetDataCategory::hasCategoryMemory() const
{
    return true;
}

int MusicPresetDataCategory::emptyAreaSize() const
{
    return 43;
}

bool MusicPresetDataCategory::isDeletable() const
{
    // The only category shown here overriding this. ProfileValues also holds a musicPresetDeleteMs
    // per profile: 1600, 800 or 1000.
    return true;
}

bool MusicPresetDataCategory::hasSizeLimit() const
{
    return true;
}

QString MusicPresetDataCategory::iconStem() const
{
    return QStringLiteral("mps");
}

}
