// Profile of the Ferro-B4 model of platform 3; no lookup returns it.
#pragma once

#include "data/KeyboardInfo.h"

namespace qel::vkpr::data {

class Profile17Info : public KeyboardInfo
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile17Info)

public:
    static Profile17Info *instance();

private:
    Profile17Info();
    template <class T>
    friend T *detail::singleton();
};

}
