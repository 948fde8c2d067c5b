// Profile of the Arvo-H2, the sister model of the Arvo-H1.
#include "data/Profile06Info.h"

namespace qel::vkpr::data {

Profile06Info *Profile06Info::instance()
{
    return detail::singleton<Profile06Info>();
}

Profile06Info::Profile06Info()
    : Profile03Info(ProfileValues::arvoH1(QStringLiteral("Arvo-H2")))
{
}

}
