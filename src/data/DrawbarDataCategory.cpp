// Fixed answers of the Drawbar Organ category.
#include "data/DrawbarDataCategory.h"

#include "file/DrawbarDataFile.h"

namespace qel::vkpr::data {

DrawbarDataCategory *DrawbarDataCategory::instance()
{
    return detail::singleton<DrawbarDataCategory>();
}

QString DrawbarDataCategory::fileExtension() const
{
    return QStringLiteral(".DB7");
}

const char *DrawbarDataCategory::fileTag() const
{
    return "ERRH";
}

const char *DrawbarDataCategory::memberTag() const
{
    return "ERRH";
}

QString DrawbarDataCategory::displayName() const
{
    return QStringLiteral("Drawbar Organ");
}

QString DrawbarDataCategory::upperName() const
{
    return QStringLiteral("DRAWBAR");
}

int DrawbarDataCategory::number() const
{
    // Shares number 3 with Tone, so categoryForNumber(3) returns the Tone category, never this
    // one.
    return 3;
}

QSharedPointer<file::AbstractFile> DrawbarDataCategory::createFile() const
{
    // Files made here are already cleared through DataCategory::clearedFile().
    return clearedFile<file::DrawbarDataFile>();
}

int DrawbarDataCategory::groupKey() const
{
    // Groups this category with DSP for the package sender; a category that does not override
    // groupKey() gets 0.
    return 1;
}

QString DrawbarDataCategory::iconStem() const
{
    return QStringLiteral("drawbar");
}

}
