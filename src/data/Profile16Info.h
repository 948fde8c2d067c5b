// Profile of platform 3 (Ferro-B2, Ferro-B4), selected by the identifier "VK7-2-2".
#pragma once

#include "data/KeyboardInfo.h"

namespace qel::vkpr::data {

class Profile16Info : public KeyboardInfo
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile16Info)

public:
    static Profile16Info *instance();

private:
    Profile16Info();
    template <class T>
    friend T *detail::singleton();
};

}
