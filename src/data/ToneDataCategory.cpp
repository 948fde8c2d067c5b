// Fixed answers of the Tone category.
#include "data/ToneDataCategory.h"

#include "file/ToneDataFile.h"

namespace qel::vkpr::data {

ToneDataCategory *ToneDataCategory::instance()
{
    return detail::singleton<ToneDataCategory>();
}

QString ToneDataCategory::fileExtension() const
{
    return QStringLiteral(".TON");
}

const char *ToneDataCategory::fileTag() const
{
    // Tone uses its own file tag "TONH" and does not override memberTag().
    return "TONH";
}

QString ToneDataCategory::displayName() const
{
    return QStringLiteral("Tone");
}

QString ToneDataCategory::upperName() const
{
    return QStringLiteral("TONE");
}

int ToneDataCategory::number() const
{
    return 3;
}

QSharedPointer<file::AbstractFile> ToneDataCategory::createFile() const
{
    return clearedFile<file::ToneDataFile>();
}

// Tone sizes are checked against a limit.
bool ToneDataCategory::hasSizeLimit() const
{
    return true;
}

// Group key 1, the same as both registration categories.
int ToneDataCategory::groupKey() const
{
    return 1;
}

QString ToneDataCategory::iconStem() const
{
    return QStringLiteral("tone");
}

}
