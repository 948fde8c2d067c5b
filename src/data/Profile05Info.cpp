// Profile of the Solan-F2, the sister model of the Lumen-C2.
#include "data/Profile05Info.h"

namespace qel::vkpr::data {

Profile05Info *Profile05Info::instance()
{
    return detail::singleton<Profile05Info>();
}

Profile05Info::Profile05Info()
    : Profile02Info(ProfileValues::lumenC2(QStringLiteral("Solan-F2")))
{
}

}
