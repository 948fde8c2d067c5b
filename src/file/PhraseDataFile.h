// One phrase.
#pragma once

#include "file/CommonFormatFile.h"

namespace qel::vkpr::file {

// A common-format file whose tag, category number and category object are fixed to the phrase
// values.
class PhraseDataFile : public CommonFormatFile
{
public:
    PhraseDataFile();

    QString expectedTag() const override;
    int categoryNumber() const override;
    const data::DataCategory *category() const override;
    int convertForTarget(const QVariant &version) override;
};

}
