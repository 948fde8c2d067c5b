// Profile of the Ferro-A3 model of platform 1 (reported as "FERROA3"); no lookup returns it.
#include "data/Profile19Info.h"

namespace qel::vkpr::data {

Profile19Info *Profile19Info::instance()
{
    return detail::singleton<Profile19Info>();
}

Profile19Info::Profile19Info()
    : KeyboardInfo(ProfileValues::platform1(QStringLiteral("FERROA3")))
{
}

}
