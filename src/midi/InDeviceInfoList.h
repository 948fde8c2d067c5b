// The input ports of the current MIDI backend, in the backend's order.
#pragma once

#include "midi/IDeviceInfoList.h"
#include "midi/InDeviceInfo.h"

#include <QList>

namespace qel::vkpr::midi {

class InDeviceInfoList : public IDeviceInfoList
{
public:
    void refresh() override;
    const QList<InDeviceInfo> &list() const { return list_; }
    int size() const { return list_.size(); }
    const InDeviceInfo &at(int i) const { return list_.at(i); }

private:
    QList<InDeviceInfo> list_;
};

}
