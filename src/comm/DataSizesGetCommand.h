// Reads the data sizes of a range of areas of one category.
#pragma once

#include "comm/SystemParameterCommand.h"

#include <QList>

namespace qel::vkpr::comm {

class DataSizesGetCommand : public SystemParameterCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(DataSizesGetCommand)

public:
    // firstArea and lastArea are area indexes, both included.
    DataSizesGetCommand(midi::DeviceHandler *device, int category, int firstArea, int lastArea,
                        QObject *parent = nullptr);

protected:
    void step() override;
    QVariant result() const override { return QVariant::fromValue(sizes); }

private:
    const int category;
    const int firstArea;
    const int lastArea;
    QList<unsigned> sizes;
};

}
