// A send to a music preset area, which the keyboard only accepts once an occupied area is deleted.
#pragma once

#include "comm/BulkSendCommand.h"

namespace qel::vkpr::comm {

class MusicPresetBulkSendCommand : public BulkSendCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(MusicPresetBulkSendCommand)

public:
    MusicPresetBulkSendCommand(midi::DeviceHandler *device, int category, int area, QIODevice *dataDevice,
                               QObject *parent = nullptr);

    // The keyboard profile's music preset delete time.
    void setDeleteMs(int ms) { deleteMs = ms; }

protected:
    bool checkCapacity(const QByteArray &data) override;

private:
    int deleteMs = 0;
};

}
