// One registration (panel setup).
#include "file/RegistrationDataFile.h"

#include "data/RegistrationDataCategory.h"

namespace qel::vkpr::file {

RegistrationDataFile::RegistrationDataFile()
{
    // Starts every new file from the reset state clear() gives.
    RegistrationDataFile::clear();
}

QString RegistrationDataFile::expectedTag() const
{
    return QStringLiteral("REGH");
}

int RegistrationDataFile::initialCrc() const
{
    return 0;
}

int RegistrationDataFile::categoryNumber() const
{
    return 45;
}

int RegistrationDataFile::extraNumber() const
{
    return 213;
}

const data::DataCategory *RegistrationDataFile::category() const
{
    // Unlike the bank file, this points at the single-registration category.
    return data::RegistrationDataCategory::instance();
}

}
