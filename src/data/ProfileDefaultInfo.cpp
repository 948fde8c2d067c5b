// Start-up fallback profile, used until a keyboard has been identified.
#include "data/ProfileDefaultInfo.h"

namespace qel::vkpr::data {

ProfileDefaultInfo *ProfileDefaultInfo::instance()
{
    return detail::singleton<ProfileDefaultInfo>();
}

ProfileDefaultInfo::ProfileDefaultInfo()
    : KeyboardInfo(ProfileValues::fallback())
{
}

}
