// Interface of a list of port descriptions that can be rebuilt from the MIDI backend.
#pragma once

namespace qel::vkpr::midi {

class IDeviceInfoList
{
public:
    virtual ~IDeviceInfoList() = default;
    virtual void refresh() = 0;
};

}
