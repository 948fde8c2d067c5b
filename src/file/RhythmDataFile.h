// Rhythm data of one Rhythm area, in the five layouts rhythm files come in.
#pragma once

#include "file/AbstractFile.h"

namespace qel::vkpr::file {

class RhythmDataFile : public AbstractFile
{
public:
    // How a rhythm file's layout is recognised; Invalid is anything else.
    enum class Kind {
        Plain = 0,     // "AC07" and the file size at offset 4: the file is the payload
        Wrapped = 1,   // "ACZF" and a 276-byte header in front of the payload
        Library = 2,   // a music library record: a 64-byte header in front of the payload
        Raw = 3,       // the bare payload, its size as little-endian uint16 at offset 0
        Invalid = 4,
    };
    static constexpr int wrappedHeaderSize = 276;
    static constexpr int libraryHeaderSize = 64;

    RhythmDataFile() = default;

    // Leaves the object as it is: a rhythm file has no header fields to reset.
    void clear() override;
    int parse(const QByteArray &bytes) override;
    // Plain payloads are written unchanged, raw ones with the 276-byte "ACZF" header; 3 otherwise.
    int serialise(QByteArray &out) override;
    bool isValid() override;

    static Kind kindOf(const QByteArray &bytes);

    // Layout of the file last parsed.
    Kind kind = Kind::Invalid;
};

}
