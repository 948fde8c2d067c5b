// A set of phrases: one member record per phrase area.
#pragma once

#include "file/MemberRecords.h"
#include "file/CommonFormatFile.h"

namespace qel::vkpr::file {

class PhraseSetDataFile : public CommonFormatFile
{
public:
    PhraseSetDataFile();

    QString expectedTag() const override;
    int categoryNumber() const override;
    const data::DataCategory *category() const override;
    bool hasShortHeader() const override;

    // The member records of the payload; empty when the payload is not well formed.
    QList<MemberRecords::Member> members() const;
    // Member `index` as a file of the member category, to be sent to its own member area.
    QByteArray memberFileBytes(int index) const;

protected:
    int checkPayload(const QByteArray &payload) const override;
    int convertForTarget(const QVariant &version) override;
};

}
