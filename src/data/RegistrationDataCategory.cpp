// Fixed answers of the Registration category.
#include "data/RegistrationDataCategory.h"

#include "file/RegistrationDataFile.h"

namespace qel::vkpr::data {

RegistrationDataCategory *RegistrationDataCategory::instance()
{
    return detail::singleton<RegistrationDataCategory>();
}

// Lists both ".REG" and ".RBK", so bank files are also accepted as this category's files.
// fileExtension() still gives the single ".REG" default.
QStringList RegistrationDataCategory::fileExtensions() const
{
    return {QStringLiteral(".REG"), QStringLiteral(".RBK")};
}

QString RegistrationDataCategory::fileExtension() const
{
    return QStringLiteral(".REG");
}

const char *RegistrationDataCategory::fileTag() const
{
    // Same tag as RegistrationBankDataCategory::memberTag(), so one registration read out of a
    // bank has the same header as a stand-alone one.
    return "REGH";
}

QString RegistrationDataCategory::displayName() const
{
    return QStringLiteral("Registration");
}

QString RegistrationDataCategory::upperName() const
{
    return QStringLiteral("REGISTRATION");
}

int RegistrationDataCategory::number() const
{
    // Same number as the bank category. DemoKeyboard stores registration areas under this number.
    return 45;
}

QSharedPointer<file::AbstractFile> RegistrationDataCategory::createFile() const
{
    return clearedFile<file::RegistrationDataFile>();
}

bool RegistrationDataCategory::fileNameHasModel() const
{
    return true;
}

// Group key 1, shared with the Registration Bank and Tone categories.
int RegistrationDataCategory::groupKey() const
{
    return 1;
}

QString RegistrationDataCategory::iconStem() const
{
    return QStringLiteral("registration");
}

}
