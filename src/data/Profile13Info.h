// Profile of platform 1 (Ferro-A1, Ferro-A2, Ferro-A3), selected by the identifier "VK7-1".
#pragma once

#include "data/KeyboardInfo.h"

namespace qel::vkpr::data {

class Profile13Info : public KeyboardInfo
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile13Info)

public:
    static Profile13Info *instance();

private:
    Profile13Info();
    template <class T>
    friend T *detail::singleton();
};

}
