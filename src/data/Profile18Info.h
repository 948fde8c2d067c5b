// Profile of the Ferro-A2 model of platform 1; no lookup returns it.
#pragma once

#include "data/KeyboardInfo.h"

namespace qel::vkpr::data {

class Profile18Info : public KeyboardInfo
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile18Info)

public:
    static Profile18Info *instance();

private:
    Profile18Info();
    template <class T>
    friend T *detail::singleton();
};

}
