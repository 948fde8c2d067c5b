// Profile of the Lumen-D2: as the Lumen-E2 with newer file formats.
#include "data/Profile10Info.h"

#include "data/AllDataCategory.h"
#include "data/DrawbarDataCategory.h"
#include "data/Profile07Info.h"
#include "data/RegistrationDataCategory.h"
#include "data/SequencerDataCategory.h"

namespace qel::vkpr::data {

// Returns the one shared instance from detail::singleton.
Profile10Info *Profile10Info::instance()
{
    return detail::singleton<Profile10Info>();
}

// Supplies the default model name. Profile12Info uses the protected constructor with its own name.
Profile10Info::Profile10Info()
    : Profile10Info(QStringLiteral("Lumen-D2"))
{
}

Profile10Info::Profile10Info(const QString &modelName)
    : Profile02Info(ProfileValues::lumenE2(modelName))
{
    setFormatVersion(SequencerDataCategory::instance(), 1);
    // All and Registration use version 4, the highest set among these profiles. Sequencer and
    // Drawbar stay at 1.
    setFormatVersion(AllDataCategory::instance(), 4);
    setFormatVersion(RegistrationDataCategory::instance(), 4);
    setFormatVersion(DrawbarDataCategory::instance(), 1);
}

QByteArray Profile10Info::emptyAreaData(int categoryId, int areaIndex) const
{
    // Starts from Profile07Info's data, already patched at byte 30, then adds a second patch. For
    // a template of 300 bytes the size check skips offset 357 and only the offset-30 change
    // remains.
    QByteArray data = Profile07Info::instance()->emptyAreaData(categoryId, areaIndex);
    // This family's empty sequencer song also differs at offset 357.
    if (categoryId == 33 && data.size() > 357)
        data[357] = 6;
    return data;
}

}
