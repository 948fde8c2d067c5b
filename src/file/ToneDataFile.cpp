// Tone data of one Tone area.
#include "file/ToneDataFile.h"

#include "data/KeyboardInfo.h"
#include "data/ToneDataCategory.h"

namespace qel::vkpr::file {

ToneDataFile::ToneDataFile()
{
    ToneDataFile::clear();
}

QString ToneDataFile::expectedTag() const
{
    return QStringLiteral("TONH");
}

int ToneDataFile::categoryNumber() const
{
    return 3;
}

const data::DataCategory *ToneDataFile::category() const
{
    return data::ToneDataCategory::instance();
}

bool ToneDataFile::tagMatches()
{
    if (!CommonFormatFile::tagMatches())
        return false;
    // Example: a byte 4 of 0x04 gives (0x04 >> 2) & 0x0F = 1. A payload of 4 bytes or fewer counts
    // as kind 0, which is always accepted.
    const int kind = data.size() > 4 ? (static_cast<quint8>(data.at(4)) >> 2) & 0x0F : 0;
    if (kind == 0)
        return true;
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    // Kind 1 needs a current profile that accepts it; any other kind is refused.
    return kind == 1 && profile && profile->acceptsToneKind1();
}

}
