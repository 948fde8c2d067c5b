// Deletes one keyboard area, showing an image on the keyboard's display and an estimated progress.
#pragma once

#include "comm/BulkDumpCommand.h"

#include <atomic>

namespace qel::vkpr::comm {

class AreaDeleteCommand : public BulkDumpCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(AreaDeleteCommand)

public:
    AreaDeleteCommand(midi::DeviceHandler *device, int category, int area, QObject *parent = nullptr);

    // The keyboard profile's expected duration of a delete in this category.
    void setEstimatedMs(int ms) { estimatedMs = ms; }
    // Estimated percent after `ticks` ticks of 10 ms: 90 at the expected duration, 97 at twice it,
    // never above 99.
    static int estimate(int ticks, int estimatedMs);

public slots:
    // Runs on the timer thread (direct connection).
    void sendProgress();

protected:
    QVariant commandInfo() const override;
    void step() override;
    QVariant result() const override;

private:
    void showDeleteImage();
    // Reads parameter 4 of category 2 and writes the same value back, as the keyboard expects after a delete.
    void writeBackSetting();

    int estimatedMs = 0;
    std::atomic<int> ticks{0};
};

}
