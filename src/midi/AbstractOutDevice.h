// Output port base.
#pragma once

#include "midi/OutDeviceInfo.h"

#include <QByteArray>
#include <QObject>

namespace qel::vkpr::midi {

// Subclasses implement sending, opening, closing and the unmapped check. The base only keeps the
// port's description, fixed at construction and returned by info().
class AbstractOutDevice : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(AbstractOutDevice)

public:
    explicit AbstractOutDevice(const OutDeviceInfo &info, QObject *parent = nullptr);
    ~AbstractOutDevice() override = default;

    const OutDeviceInfo &info() const { return info_; }

public slots:
    virtual void send(const QByteArray &msg) = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isUnmapped() = 0;

private:
    OutDeviceInfo info_;
};

}
