// Profile of platform 1 (Ferro-A1, Ferro-A2, Ferro-A3), selected by the identifier "VK7-1".
#include "data/Profile13Info.h"

namespace qel::vkpr::data {

Profile13Info *Profile13Info::instance()
{
    return detail::singleton<Profile13Info>();
}

Profile13Info::Profile13Info()
    : KeyboardInfo(ProfileValues::platform1(QStringLiteral("Ferro-A1")))
{
}

}
