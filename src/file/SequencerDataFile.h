// Song sequencer data of one area.
#pragma once

#include "file/CommonFormatFile.h"

namespace qel::vkpr::file {

// A CommonFormatFile that only fixes its tag, category number and category, and converts by
// raising the required version.
class SequencerDataFile : public CommonFormatFile
{
public:
    SequencerDataFile();

    QString expectedTag() const override;
    int categoryNumber() const override;
    const data::DataCategory *category() const override;
    int convertForTarget(const QVariant &version) override;
};

}
