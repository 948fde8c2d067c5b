// Profile of the Solan-G1, the sister model of the Lumen-D1.
#include "data/Profile11Info.h"

namespace qel::vkpr::data {

Profile11Info *Profile11Info::instance()
{
    return detail::singleton<Profile11Info>();
}

Profile11Info::Profile11Info()
    : Profile08Info(QStringLiteral("Solan-G1"))
{
}

}
