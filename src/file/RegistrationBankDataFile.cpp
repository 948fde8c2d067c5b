// A bank of registrations: one member record per registration area.
#include "file/RegistrationBankDataFile.h"

#include "data/RegistrationBankDataCategory.h"

namespace qel::vkpr::file {

RegistrationBankDataFile::RegistrationBankDataFile()
{
    // Starts every new bank file from the reset state clear() gives.
    RegistrationBankDataFile::clear();
}

QString RegistrationBankDataFile::expectedTag() const
{
    return QStringLiteral("RBKH");
}

int RegistrationBankDataFile::initialCrc() const
{
    return 0;
}

int RegistrationBankDataFile::categoryNumber() const
{
    return 45;
}

int RegistrationBankDataFile::extraNumber() const
{
    return 213;
}

const data::DataCategory *RegistrationBankDataFile::category() const
{
    return data::RegistrationBankDataCategory::instance();
}

QList<MemberRecords::Member> RegistrationBankDataFile::members() const
{
    // Parses the payload again on each call; nothing is cached.
    return MemberRecords::membersOf(this);
}

QByteArray RegistrationBankDataFile::memberFileBytes(int index) const
{
    const QList<MemberRecords::Member> all = members();
    // An index outside the parsed members gives empty bytes, as does any index when the payload is
    // malformed.
    if (index < 0 || index >= all.size())
        return QByteArray();
    // The member file is built for this file's model, so it goes to the same keyboard model the
    // bank came from.
    return MemberRecords::memberFile(model, all.at(index));
}

int RegistrationBankDataFile::checkPayload(const QByteArray &payload) const
{
    // Checks the payload as bank member records rather than as one registration.
    return MemberRecords::check(category(), payload);
}

bool RegistrationBankDataFile::hasShortHeader() const
{
    return true;
}

}
