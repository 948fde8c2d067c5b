// Profile of the Solan-G2, the sister model of the Lumen-D2.
#include "data/Profile12Info.h"

namespace qel::vkpr::data {

Profile12Info *Profile12Info::instance()
{
    return detail::singleton<Profile12Info>();
}

Profile12Info::Profile12Info()
    : Profile10Info(QStringLiteral("Solan-G2"))
{
}

}
