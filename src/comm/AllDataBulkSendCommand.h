// A restore: a backup's bytes sent back area by area, with progress pictures for the keyboard's
// display between them and one pause after the first picture.
#pragma once

#include "comm/BulkSendCommand.h"

namespace qel::vkpr::comm {

class AllDataBulkSendCommand : public BulkSendCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(AllDataBulkSendCommand)

public:
    AllDataBulkSendCommand(midi::DeviceHandler *device, QIODevice *dataDevice, QObject *parent = nullptr);

    void setAreaSizes(const QList<unsigned> &sizes) { areaSizes = sizes; }

protected:
    void begin() override;
    void startBlock() override;
    // A lost closing message leaves the keyboard inside the exchange with nothing stored; it then
    // refuses a parameter read, which tells.
    void verifyStored() override;
    // The result names the memory area the restore reached (-1: none was sent, memory untouched).
    QVariant result() const override;

private:
    int reachedArea = -1;
};

}
