// Song data of one Song area; also takes Standard MIDI and older song files as they are.
#pragma once

#include "file/CommonFormatFile.h"

namespace qel::vkpr::file {

class SongDataFile : public CommonFormatFile
{
public:
    SongDataFile();

    QString expectedTag() const override;
    int initialCrc() const override;
    int categoryNumber() const override;
    const data::DataCategory *category() const override;

    // A song converted from a Standard MIDI or older song file, as a Song file: blank model field,
    // "CMFH", version 0, CRC, length, the bytes, "EODA".
    static QByteArray wrapConverted(const QByteArray &convertedSong);

protected:
    bool isSongFile() const override;
    int convertForTarget(const QVariant &version) override;
};

}
