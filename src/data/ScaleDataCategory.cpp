// Fixed answers of the Scale Memory category.
#include "data/ScaleDataCategory.h"

#include "file/ScaleDataFile.h"

namespace qel::vkpr::data {

ScaleDataCategory *ScaleDataCategory::instance()
{
    return detail::singleton<ScaleDataCategory>();
}

QString ScaleDataCategory::fileExtension() const
{
    return QStringLiteral(".CSD");
}

const char *ScaleDataCategory::fileTag() const
{
    // File and member tag are both "ERRH", the same pair the Song Sequencer category returns.
    return "ERRH";
}

const char *ScaleDataCategory::memberTag() const
{
    return "ERRH";
}

QString ScaleDataCategory::displayName() const
{
    return QStringLiteral("Scale Memory");
}

QString ScaleDataCategory::upperName() const
{
    // The upper-case name differs from the display name, which is "Scale Memory". Code that keys
    // by upperName() must use "SCALE".
    return QStringLiteral("SCALE");
}

int ScaleDataCategory::number() const
{
    return 18;
}

QSharedPointer<file::AbstractFile> ScaleDataCategory::createFile() const
{
    return clearedFile<file::ScaleDataFile>();
}

bool ScaleDataCategory::fileNameHasModel() const
{
    return true;
}

QString ScaleDataCategory::iconStem() const
{
    return QStringLiteral("scale");
}

}
