// Music preset data of one area, kept as the bare bytes the keyboard sends.
#include "file/MusicPresetDataFile.h"

#include "file/FileResult.h"

namespace qel::vkpr::file {

void MusicPresetDataFile::clear()
{
    data.clear();
}

int MusicPresetDataFile::parse(const QByteArray &bytes)
{
    data = bytes;
    return bytes.isEmpty() ? FileResult::FormatError : FileResult::Success;
}

int MusicPresetDataFile::serialise(QByteArray &out)
{
    if (data.isEmpty())
        return FileResult::FormatError;
    out = data;
    return FileResult::Success;
}

bool MusicPresetDataFile::isValid()
{
    return !data.isEmpty();
}

}
