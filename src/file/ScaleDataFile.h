// Scale memory settings.
#pragma once

#include "file/CommonFormatFile.h"

namespace qel::vkpr::file {

// A scale settings file in the common format. Only its tag, category number and category are its
// own.
class ScaleDataFile : public CommonFormatFile
{
public:
    ScaleDataFile();

    QString expectedTag() const override;
    int categoryNumber() const override;
    const data::DataCategory *category() const override;
};

}
