// Drawbar organ settings of one area.
#include "file/DrawbarDataFile.h"

#include "data/DrawbarDataCategory.h"
#include "file/FileResult.h"

namespace qel::vkpr::file {

DrawbarDataFile::DrawbarDataFile()
{
    DrawbarDataFile::clear();
}

QString DrawbarDataFile::expectedTag() const
{
    return QStringLiteral("DB7F");
}

int DrawbarDataFile::categoryNumber() const
{
    return 3;
}

const data::DataCategory *DrawbarDataFile::category() const
{
    return data::DrawbarDataCategory::instance();
}

int DrawbarDataFile::convertForTarget(const QVariant &version)
{
    // Version 1 drawbar data has a different payload layout, and no keyboard this program
    // supports holds drawbar areas: refuse rather than send version 0 bytes as version 1.
    if (requiredVersion == 0 && version.toInt() == 1)
        return FileResult::FormatError;
    return FileResult::Success;
}

}
