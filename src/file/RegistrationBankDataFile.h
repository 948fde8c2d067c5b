// A bank of registrations: one member record per registration area.
#pragma once

#include "file/MemberRecords.h"
#include "file/ModelSeparatedFile.h"

namespace qel::vkpr::file {

class RegistrationBankDataFile : public ModelSeparatedFile
{
public:
    RegistrationBankDataFile();

    QString expectedTag() const override;
    int initialCrc() const override;
    int categoryNumber() const override;
    int extraNumber() const override;
    const data::DataCategory *category() const override;
    bool hasShortHeader() const override;

    // The member records of the payload; empty when the payload is not well formed.
    QList<MemberRecords::Member> members() const;
    // Member `index` as a file of the member category, to be sent to its own member area.
    QByteArray memberFileBytes(int index) const;

protected:
    int checkPayload(const QByteArray &payload) const override;
};

}
