// A platform-2 keyboard whose backup is three small areas: backup files of a few hundred bytes.
#pragma once

#include "data/KeyboardInfo.h"
#include "data/ProfileValues.h"

namespace fuzzing {

class SmallBackupProfile : public qel::vkpr::data::KeyboardInfo
{
public:
    static SmallBackupProfile *instance()
    {
        static SmallBackupProfile profile;
        return &profile;
    }

private:
    SmallBackupProfile() : KeyboardInfo(values()) {}
    static qel::vkpr::data::ProfileValues values()
    {
        qel::vkpr::data::ProfileValues v =
            qel::vkpr::data::ProfileValues::platform2(QStringLiteral("Ferro-B1"), 50);
        v.backupAreaSizes = {96, 40, 24};
        return v;
    }
};

}
