// Reads a keyboard song back into its tracks and elements (checks, dumps and tests).
#pragma once

#include "song/ElementArgs.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace qel::vkpr::song {

class SongReader
{
public:
    struct Element
    {
        uint32_t time = 0; // absolute, 96 ticks per quarter
        int code = 0;
        ElementArgs args;  // unpacked fields (the note element's values 1 to 7)
        QByteArray raw;    // the 12 name bytes of element 129
    };
    struct Track
    {
        uint32_t reserved = 0; // the word after "TRAK"
        std::vector<Element> elements;
    };

    // Parses a whole song; false (with error()) when any length or element runs past its chunk.
    bool read(const QByteArray &song);

    QByteArray header() const { return headerBytes; } // the bytes after "CMFF" and its length
    QByteArray name() const;                          // the 12-byte name field
    const std::vector<Track> &tracks() const { return trackList; }
    QString error() const { return problem; }

    // One line per element, for dumps: "track time code values...".
    QString dump() const;

private:
    bool fail(const QString &why);

    QByteArray headerBytes;
    std::vector<Track> trackList;
    QString problem;
};

}
