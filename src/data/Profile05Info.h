// Profile of the Solan-F2, the sister model of the Lumen-C2.
#pragma once

#include "data/Profile02Info.h"

namespace qel::vkpr::data {

class Profile05Info : public Profile02Info
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile05Info)

public:
    static Profile05Info *instance();

private:
    Profile05Info();
    template <class T>
    friend T *detail::singleton();
};

}
