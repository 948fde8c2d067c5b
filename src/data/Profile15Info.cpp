// Profile of the Ferro-B3 model of platform 2; no lookup returns it.
#include "data/Profile15Info.h"

namespace qel::vkpr::data {

Profile15Info *Profile15Info::instance()
{
    return detail::singleton<Profile15Info>();
}

Profile15Info::Profile15Info()
    : KeyboardInfo(ProfileValues::platform2(QStringLiteral("Ferro-B3"), 50))
{
}

}
