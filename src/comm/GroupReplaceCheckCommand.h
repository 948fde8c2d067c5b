// Before a bank or set is sent: which of its member areas hold data and, when any does, the one
// replace question for the whole group, so that a declined group leaves every member as it was.
// A single area is checked the same way when its data is kept before it is replaced.
#pragma once

#include "comm/BulkSendCommand.h"

#include <QList>

namespace qel::vkpr::comm {

class GroupReplaceCheckCommand : public BulkSendCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(GroupReplaceCheckCommand)

public:
    GroupReplaceCheckCommand(midi::DeviceHandler *device, int category, int firstArea, int lastArea,
                             QObject *parent = nullptr);

    // Whether the question names a bank or set (the default) or one area.
    void setAskedAsGroup(bool asGroup) { askedAsGroup = asGroup; }

protected:
    void step() override;
    QVariant result() const override;
    QVariant replaceQuestion() const override;

private:
    const int firstArea;
    const int lastArea;
    QList<int> occupiedAreas;
    bool declined = false;
    bool askedAsGroup = true;
};

}
