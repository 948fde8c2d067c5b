// Profile of the Lumen-E1, the Lumen-C1 layout with a new backup layout and EXI-ended transfers.
#pragma once

#include "data/Profile01Info.h"

namespace qel::vkpr::data {

class Profile07Info : public Profile01Info
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile07Info)

public:
    static Profile07Info *instance();

    QByteArray emptyAreaData(int categoryId, int areaIndex) const override;

private:
    Profile07Info();
    template <class T>
    friend T *detail::singleton();
};

}
