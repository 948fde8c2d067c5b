// Interface of a port description.
#pragma once

#include <QString>

namespace qel::vkpr::midi {

class IDeviceInfo
{
public:
    virtual ~IDeviceInfo() = default;
    virtual QString name() const = 0;
};

}
