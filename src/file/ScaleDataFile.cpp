// Scale memory settings.
#include "file/ScaleDataFile.h"

#include "data/ScaleDataCategory.h"

namespace qel::vkpr::file {

ScaleDataFile::ScaleDataFile()
{
    // Starts every new scale file from the reset state clear() gives.
    ScaleDataFile::clear();
}

QString ScaleDataFile::expectedTag() const
{
    return QStringLiteral("CSD1");
}

int ScaleDataFile::categoryNumber() const
{
    return 18;
}

// Points at the scale category, whose extension and naming its files use.
const data::DataCategory *ScaleDataFile::category() const
{
    return data::ScaleDataCategory::instance();
}

}
