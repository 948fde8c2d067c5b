// Profile of platform 2 (Ferro-B1, Ferro-B3), selected by the identifier "VK7-2-1".
#include "data/Profile14Info.h"

namespace qel::vkpr::data {

Profile14Info *Profile14Info::instance()
{
    return detail::singleton<Profile14Info>();
}

Profile14Info::Profile14Info()
    : KeyboardInfo(ProfileValues::platform2(QStringLiteral("Ferro-B1"), 50))
{
}

}
