// Profile of the Solan-F1, the sister model of the Lumen-C1.
#include "data/Profile04Info.h"

namespace qel::vkpr::data {

Profile04Info *Profile04Info::instance()
{
    return detail::singleton<Profile04Info>();
}

Profile04Info::Profile04Info()
    : Profile01Info(ProfileValues::lumenC1(QStringLiteral("Solan-F1")))
{
}

}
