// Profile of the Ferro-A2 model of platform 1; no lookup returns it.
#include "data/Profile18Info.h"

namespace qel::vkpr::data {

Profile18Info *Profile18Info::instance()
{
    return detail::singleton<Profile18Info>();
}

Profile18Info::Profile18Info()
    : KeyboardInfo(ProfileValues::platform1(QStringLiteral("Ferro-A2")))
{
}

}
