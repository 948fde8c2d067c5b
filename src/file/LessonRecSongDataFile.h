// A song recorded in lesson mode.
#pragma once

#include "file/CommonFormatFile.h"

namespace qel::vkpr::file {

// Overrides the CommonFormatFile members that give the tag, initial CRC, category number and
// category object of a song recorded in lesson mode.
class LessonRecSongDataFile : public CommonFormatFile
{
public:
    LessonRecSongDataFile();

    QString expectedTag() const override;
    int initialCrc() const override;
    int categoryNumber() const override;
    const data::DataCategory *category() const override;
    int convertForTarget(const QVariant &version) override;
};

}
