// Profile of the Ferro-B3 model of platform 2; no lookup returns it.
#pragma once

#include "data/KeyboardInfo.h"

namespace qel::vkpr::data {

class Profile15Info : public KeyboardInfo
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile15Info)

public:
    static Profile15Info *instance();

private:
    Profile15Info();
    template <class T>
    friend T *detail::singleton();
};

}
