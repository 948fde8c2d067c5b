// A song of the multi-track recorder.
#pragma once

#include "file/CommonFormatFile.h"

namespace qel::vkpr::file {

// A CommonFormatFile that fixes its tag, initial CRC, category number and category, and converts
// by raising the required version.
class UserRecSongDataFile : public CommonFormatFile
{
public:
    UserRecSongDataFile();

    QString expectedTag() const override;
    int initialCrc() const override;
    int categoryNumber() const override;
    const data::DataCategory *category() const override;
    int convertForTarget(const QVariant &version) override;
};

}
