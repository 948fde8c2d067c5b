// Profile of the Solan-G2, the sister model of the Lumen-D2.
#pragma once

#include "data/Profile10Info.h"

namespace qel::vkpr::data {

class Profile12Info : public Profile10Info
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile12Info)

public:
    static Profile12Info *instance();

private:
    Profile12Info();
    template <class T>
    friend T *detail::singleton();
};

}
