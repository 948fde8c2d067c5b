// Music preset data of one area, kept as the bare bytes the keyboard sends.
#pragma once

#include "file/AbstractFile.h"

namespace qel::vkpr::file {

// No supported keyboard holds music presets, and their file format carries no header of its own
// here: the file is the payload, refused only when empty.
class MusicPresetDataFile : public AbstractFile
{
public:
    MusicPresetDataFile() = default;

    void clear() override;
    int parse(const QByteArray &bytes) override;
    int serialise(QByteArray &out) override;
    bool isValid() override;
};

}
