// Profile of the Ferro-B4 model of platform 3; no lookup returns it.
#include "data/Profile17Info.h"

namespace qel::vkpr::data {

Profile17Info *Profile17Info::instance()
{
    return detail::singleton<Profile17Info>();
}

Profile17Info::Profile17Info()
    : KeyboardInfo(ProfileValues::platform2(QStringLiteral("Ferro-B4"), 100))
{
}

}
