// Profile of the Lumen-D1: as the Lumen-E1 with newer file formats.
#include "data/Profile08Info.h"

#include "data/AllDataCategory.h"
#include "data/Profile07Info.h"
#include "data/RegistrationDataCategory.h"
#include "data/SequencerDataCategory.h"

namespace qel::vkpr::data {

// Returns the one shared instance from detail::singleton.
Profile08Info *Profile08Info::instance()
{
    return detail::singleton<Profile08Info>();
}

// Supplies the default model name. Profile11Info uses the protected constructor with its own name.
Profile08Info::Profile08Info()
    : Profile08Info(QStringLiteral("Lumen-D1"))
{
}

Profile08Info::Profile08Info(const QString &modelName)
    : Profile01Info(ProfileValues::lumenE1(modelName, true))
{
    // Runs after the Profile01Info base is built from the lumenE1 values with the sequencer send
    // flag true. All and Registration move to version 3, where Profile07Info sets 1.
    setFormatVersion(SequencerDataCategory::instance(), 1);
    setFormatVersion(AllDataCategory::instance(), 3);
    setFormatVersion(RegistrationDataCategory::instance(), 3);
}

QByteArray Profile08Info::emptyAreaData(int categoryId, int areaIndex) const
{
    // Borrows Profile07Info's result, so the sequencer template gets byte 30 set to 2 here too.
    // The first call builds that singleton.
    return Profile07Info::instance()->emptyAreaData(categoryId, areaIndex);
}

}
