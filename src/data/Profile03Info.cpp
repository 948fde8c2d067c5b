// Profile of the Arvo-H1 family (earlier keyboards with a scale memory).
#include "data/Profile03Info.h"

namespace qel::vkpr::data {

Profile03Info *Profile03Info::instance()
{
    return detail::singleton<Profile03Info>();
}

Profile03Info::Profile03Info()
    : Profile03Info(ProfileValues::arvoH1(QStringLiteral("Arvo-H1")))
{
}

Profile03Info::Profile03Info(const ProfileValues &values)
    : KeyboardInfo(values)
{
}

}
