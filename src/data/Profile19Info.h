// Profile of the Ferro-A3 model of platform 1 (reported as "FERROA3"); no lookup returns it.
#pragma once

#include "data/KeyboardInfo.h"

namespace qel::vkpr::data {

class Profile19Info : public KeyboardInfo
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile19Info)

public:
    static Profile19Info *instance();

private:
    Profile19Info();
    template <class T>
    friend T *detail::singleton();
};

}
