// User DSP effect settings of one area.
#pragma once

#include "file/CommonFormatFile.h"

namespace qel::vkpr::file {

class DspDataFile : public CommonFormatFile
{
public:
    DspDataFile();

    QString expectedTag() const override;
    int categoryNumber() const override;
    const data::DataCategory *category() const override;
};

}
