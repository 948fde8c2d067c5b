// Profile of the Lumen-C2 family (earlier keyboards with drawbar organ tones).
#pragma once

#include "data/KeyboardInfo.h"

namespace qel::vkpr::data {

class Profile02Info : public KeyboardInfo
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile02Info)

public:
    static Profile02Info *instance();

protected:
    explicit Profile02Info(const ProfileValues &values);

private:
    Profile02Info();
    template <class T>
    friend T *detail::singleton();
};

}
