// Profile of the Solan-G1, the sister model of the Lumen-D1.
#pragma once

#include "data/Profile08Info.h"

namespace qel::vkpr::data {

class Profile11Info : public Profile08Info
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile11Info)

public:
    static Profile11Info *instance();

private:
    Profile11Info();
    template <class T>
    friend T *detail::singleton();
};

}
