// Profile of the Lumen-C2 family (earlier keyboards with drawbar organ tones).
#include "data/Profile02Info.h"

namespace qel::vkpr::data {

Profile02Info *Profile02Info::instance()
{
    return detail::singleton<Profile02Info>();
}

Profile02Info::Profile02Info()
    : Profile02Info(ProfileValues::lumenC2(QStringLiteral("Lumen-C2")))
{
}

Profile02Info::Profile02Info(const ProfileValues &values)
    : KeyboardInfo(values)
{
}

}
