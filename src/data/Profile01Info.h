// Profile of the Lumen-C1, first of the earlier keyboard families.
#pragma once

#include "data/KeyboardInfo.h"

namespace qel::vkpr::data {

class Profile01Info : public KeyboardInfo
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile01Info)

public:
    static Profile01Info *instance();

protected:
    explicit Profile01Info(const ProfileValues &values);

private:
    Profile01Info();
    template <class T>
    friend T *detail::singleton();
};

}
