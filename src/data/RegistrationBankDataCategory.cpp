// Fixed answers of the Registration Bank category.
#include "data/RegistrationBankDataCategory.h"

#include "file/RegistrationBankDataFile.h"

namespace qel::vkpr::data {

// Returns the one shared instance that detail::singleton creates on first use. If the application
// object has already deleted it, a fresh instance is created instead.
RegistrationBankDataCategory *RegistrationBankDataCategory::instance()
{
    return detail::singleton<RegistrationBankDataCategory>();
}

QString RegistrationBankDataCategory::fileExtension() const
{
    return QStringLiteral(".RBK");
}

const char *RegistrationBankDataCategory::fileTag() const
{
    return "RBKH";
}

// Members of a bank file carry "REGH". RegistrationDataCategory uses the same tag as its own file
// tag, so a bank's members look like single registrations.
const char *RegistrationBankDataCategory::memberTag() const
{
    return "REGH";
}

QString RegistrationBankDataCategory::displayName() const
{
    return QStringLiteral("Registration Bank");
}

QString RegistrationBankDataCategory::upperName() const
{
    return QStringLiteral("REGISTRATION BANK");
}

// Shares category number 45 with RegistrationDataCategory, so banks and single registrations
// address the same memory category.
int RegistrationBankDataCategory::number() const
{
    return 45;
}

QSharedPointer<file::AbstractFile> RegistrationBankDataCategory::createFile() const
{
    return clearedFile<file::RegistrationBankDataFile>();
}

bool RegistrationBankDataCategory::fileNameHasModel() const
{
    return true;
}

QString RegistrationBankDataCategory::fileNameInfix() const
{
    return QStringLiteral("RegistBank");
}

int RegistrationBankDataCategory::groupKey() const
{
    return 1;
}

QString RegistrationBankDataCategory::iconStem() const
{
    return QStringLiteral("registration");
}

}
