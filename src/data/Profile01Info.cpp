// Profile of the Lumen-C1, first of the earlier keyboard families.
#include "data/Profile01Info.h"

namespace qel::vkpr::data {

Profile01Info *Profile01Info::instance()
{
    return detail::singleton<Profile01Info>();
}

Profile01Info::Profile01Info()
    : Profile01Info(ProfileValues::lumenC1(QStringLiteral("Lumen-C1")))
{
}

Profile01Info::Profile01Info(const ProfileValues &values)
    : KeyboardInfo(values)
{
}

}
