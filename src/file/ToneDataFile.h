// Tone data of one Tone area.
#pragma once

#include "file/CommonFormatFile.h"

namespace qel::vkpr::file {

class ToneDataFile : public CommonFormatFile
{
public:
    ToneDataFile();

    QString expectedTag() const override;
    int categoryNumber() const override;
    const data::DataCategory *category() const override;
    // The tone kind (bits 2-5 of payload byte 4) must be one the current keyboard plays.
    bool tagMatches() override;
};

}
