// Profile of the Lumen-E2, the Lumen-C2 layout with a new backup layout and EXI-ended transfers.
#include "data/Profile09Info.h"

#include "data/AllDataCategory.h"
#include "data/DrawbarDataCategory.h"
#include "data/Profile07Info.h"
#include "data/RegistrationDataCategory.h"
#include "data/SequencerDataCategory.h"

namespace qel::vkpr::data {

// Returns the one shared instance from detail::singleton.
Profile09Info *Profile09Info::instance()
{
    return detail::singleton<Profile09Info>();
}

// Derives from Profile02Info but takes its values from lumenE2, which starts from lumenC2 and adds
// the later backup list and delete timings.
Profile09Info::Profile09Info()
    : Profile02Info(ProfileValues::lumenE2(QStringLiteral("Lumen-E2")))
{
    setFormatVersion(SequencerDataCategory::instance(), 1);
    setFormatVersion(AllDataCategory::instance(), 2);
    setFormatVersion(RegistrationDataCategory::instance(), 2);
    // Drawbar is versioned only in this profile and the Profile10Info family. All and Registration
    // use version 2.
    setFormatVersion(DrawbarDataCategory::instance(), 1);
}

QByteArray Profile09Info::emptyAreaData(int categoryId, int areaIndex) const
{
    // Borrows Profile07Info's empty data, although this class does not derive from it. Category 33
    // thus gets byte 30 set to 2.
    return Profile07Info::instance()->emptyAreaData(categoryId, areaIndex);
}

}
