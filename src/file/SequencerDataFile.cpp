// Song sequencer data of one area.
#include "file/SequencerDataFile.h"

#include "data/SequencerDataCategory.h"

namespace qel::vkpr::file {

SequencerDataFile::SequencerDataFile()
{
    // Resets to the cleared state; the qualified call runs clear() without virtual dispatch.
    SequencerDataFile::clear();
}

QString SequencerDataFile::expectedTag() const
{
    return QStringLiteral("ORV1");
}

int SequencerDataFile::categoryNumber() const
{
    return 33;
}

const data::DataCategory *SequencerDataFile::category() const
{
    return data::SequencerDataCategory::instance();
}

// Conversion for a target only raises the required version; the result is what
// raiseRequiredVersion returns.
int SequencerDataFile::convertForTarget(const QVariant &version)
{
    return raiseRequiredVersion(version);
}

}
