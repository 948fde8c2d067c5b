// Profile of platform 2 (Ferro-B1, Ferro-B3), selected by the identifier "VK7-2-1".
#pragma once

#include "data/KeyboardInfo.h"

namespace qel::vkpr::data {

class Profile14Info : public KeyboardInfo
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile14Info)

public:
    static Profile14Info *instance();

private:
    Profile14Info();
    template <class T>
    friend T *detail::singleton();
};

}
