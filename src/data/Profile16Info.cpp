// Profile of platform 3 (Ferro-B2, Ferro-B4), selected by the identifier "VK7-2-2".
#include "data/Profile16Info.h"

namespace qel::vkpr::data {

Profile16Info *Profile16Info::instance()
{
    return detail::singleton<Profile16Info>();
}

Profile16Info::Profile16Info()
    : KeyboardInfo(ProfileValues::platform2(QStringLiteral("Ferro-B2"), 100))
{
}

}
