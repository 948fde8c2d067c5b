// Fixed answers of the DSP category.
#include "data/DspDataCategory.h"

#include "file/DspDataFile.h"

namespace qel::vkpr::data {

DspDataCategory *DspDataCategory::instance()
{
    return detail::singleton<DspDataCategory>();
}

QString DspDataCategory::fileExtension() const
{
    return QStringLiteral(".DS7");
}

const char *DspDataCategory::fileTag() const
{
    return "ERRH";
}

const char *DspDataCategory::memberTag() const
{
    return "ERRH";
}

QString DspDataCategory::displayName() const
{
    return QStringLiteral("DSP");
}

QString DspDataCategory::upperName() const
{
    // Same as displayName(); this upper-case form is what category masks and package lines
    // compare.
    return QStringLiteral("DSP");
}

int DspDataCategory::number() const
{
    // 19 is also the case categoryForNumber() maps back to this category, unlike Drawbar Organ's
    // shared 3.
    return 19;
}

QSharedPointer<file::AbstractFile> DspDataCategory::createFile() const
{
    return clearedFile<file::DspDataFile>();
}

int DspDataCategory::groupKey() const
{
    // Puts DSP in the same package-sender group as Drawbar Organ.
    return 1;
}

QString DspDataCategory::iconStem() const
{
    return QStringLiteral("dsp");
}

}
