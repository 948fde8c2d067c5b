// Profile of the Lumen-D1: as the Lumen-E1 with newer file formats.
#pragma once

#include "data/Profile01Info.h"

namespace qel::vkpr::data {

class Profile08Info : public Profile01Info
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile08Info)

public:
    static Profile08Info *instance();

    QByteArray emptyAreaData(int categoryId, int areaIndex) const override;

protected:
    explicit Profile08Info(const QString &modelName);

private:
    Profile08Info();
    template <class T>
    friend T *detail::singleton();
};

}
