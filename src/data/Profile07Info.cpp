// Profile of the Lumen-E1, the Lumen-C1 layout with a new backup layout and EXI-ended transfers.
#include "data/Profile07Info.h"

#include "data/AllDataCategory.h"
#include "data/RegistrationDataCategory.h"
#include "data/SequencerDataCategory.h"

namespace qel::vkpr::data {

Profile07Info *Profile07Info::instance()
{
    return detail::singleton<Profile07Info>();
}

Profile07Info::Profile07Info()
    : Profile01Info(ProfileValues::lumenE1(QStringLiteral("Lumen-E1"), false))
{
    setFormatVersion(SequencerDataCategory::instance(), 1);
    setFormatVersion(AllDataCategory::instance(), 1);
    setFormatVersion(RegistrationDataCategory::instance(), 1);
}

QByteArray Profile07Info::emptyAreaData(int categoryId, int areaIndex) const
{
    QByteArray data = baseEmptyAreaData(categoryId, areaIndex);
    // This family's empty sequencer song differs from the common template at offset 30.
    if (categoryId == 33 && data.size() > 30)
        data[30] = 2;
    return data;
}

}
