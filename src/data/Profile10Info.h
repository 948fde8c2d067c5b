// Profile of the Lumen-D2: as the Lumen-E2 with newer file formats.
#pragma once

#include "data/Profile02Info.h"

namespace qel::vkpr::data {

class Profile10Info : public Profile02Info
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile10Info)

public:
    static Profile10Info *instance();

    QByteArray emptyAreaData(int categoryId, int areaIndex) const override;

protected:
    explicit Profile10Info(const QString &modelName);

private:
    Profile10Info();
    template <class T>
    friend T *detail::singleton();
};

}
