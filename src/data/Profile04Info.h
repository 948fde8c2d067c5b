// Profile of the Solan-F1, the sister model of the Lumen-C1.
#pragma once

#include "data/Profile01Info.h"

namespace qel::vkpr::data {

class Profile04Info : public Profile01Info
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile04Info)

public:
    static Profile04Info *instance();

private:
    Profile04Info();
    template <class T>
    friend T *detail::singleton();
};

}
