// Start-up fallback profile, used until a keyboard has been identified.
#pragma once

#include "data/KeyboardInfo.h"

namespace qel::vkpr::data {

class ProfileDefaultInfo : public KeyboardInfo
{
    Q_OBJECT
    Q_DISABLE_COPY(ProfileDefaultInfo)

public:
    static ProfileDefaultInfo *instance();

private:
    ProfileDefaultInfo();
    template <class T>
    friend T *detail::singleton();
};

}
