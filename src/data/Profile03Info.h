// Profile of the Arvo-H1 family (earlier keyboards with a scale memory).
#pragma once

#include "data/KeyboardInfo.h"

namespace qel::vkpr::data {

class Profile03Info : public KeyboardInfo
{
    Q_OBJECT
    Q_DISABLE_COPY(Profile03Info)

public:
    static Profile03Info *instance();

protected:
    explicit Profile03Info(const ProfileValues &values);

private:
    Profile03Info();
    template <class T>
    friend T *detail::singleton();
};

}
