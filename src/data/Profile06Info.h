// Profile of the Arvo-H2, the sister model of the Arvo-H1.
#pragma once

#include "data/Profile03Info.h"

namespace qel::vkpr::data {

class Profile06Info : public Profile03Info
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile06Info)

public:
    static Profile06Info *instance();

private:
    Profile06Info();
    template <class T>
    friend T *detail::singleton();
};

}
