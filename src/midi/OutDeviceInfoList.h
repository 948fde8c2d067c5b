// The output ports of the current MIDI backend, in the backend's order.
#pragma once

#include "midi/IDeviceInfoList.h"
#include "midi/OutDeviceInfo.h"

#include <QList>

namespace qel::vkpr::midi {

class OutDeviceInfoList : public IDeviceInfoList
{
public:
    void refresh() override;
    const QList<OutDeviceInfo> &list() const { return list_; }
    int size() const { return list_.size(); }
    const OutDeviceInfo &at(int i) const { return list_.at(i); }

private:
    QList<OutDeviceInfo> list_;
};

}
