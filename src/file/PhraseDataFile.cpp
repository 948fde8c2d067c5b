// One phrase.
#include "file/PhraseDataFile.h"

#include "data/PhraseDataCategory.h"

namespace qel::vkpr::file {

PhraseDataFile::PhraseDataFile()
{
    // A qualified call is resolved without virtual dispatch; during construction a virtual call
    // would not reach a subclass override either.
    PhraseDataFile::clear();
}

QString PhraseDataFile::expectedTag() const
{
    return QStringLiteral("PHRH");
}

int PhraseDataFile::categoryNumber() const
{
    // Shares number 35 with PhraseSetDataFile; the two differ in tag and category object.
    return 35;
}

const data::DataCategory *PhraseDataFile::category() const
{
    return data::PhraseDataCategory::instance();
}

int PhraseDataFile::convertForTarget(const QVariant &version)
{
    return raiseRequiredVersion(version);
}

}
