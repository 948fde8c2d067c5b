// Profile of the Lumen-E2, the Lumen-C2 layout with a new backup layout and EXI-ended transfers.
#pragma once

#include "data/Profile02Info.h"

namespace qel::vkpr::data {

class Profile09Info : public Profile02Info
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile09Info)

public:
    static Profile09Info *instance();

    QByteArray emptyAreaData(int categoryId, int areaIndex) const override;

private:
    Profile09Info();
    template <class T>
    friend T *detail::singleton();
};

}
