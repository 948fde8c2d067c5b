// User DSP effect settings of one area.
#include "file/DspDataFile.h"

#include "data/DspDataCategory.h"

namespace qel::vkpr::file {

DspDataFile::DspDataFile()
{
    // DspDataFile has no clear of its own, so this is the common clear; during construction the
    // virtual hooks it calls already resolve to the tag, number and category below.
    DspDataFile::clear();
}

QString DspDataFile::expectedTag() const
{
    return QStringLiteral("DS7F");
}

int DspDataFile::categoryNumber() const
{
    return 19;
}

const data::DataCategory *DspDataFile::category() const
{
    return data::DspDataCategory::instance();
}

}
