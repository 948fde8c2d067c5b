// One area's listing through parameters 174, 176 and 175.
#include "comm/AreaDataCommand.h"

namespace qel::vkpr::comm {

AreaDataCommand::AreaDataCommand(midi::DeviceHandler *device, int category, int area, QObject *parent)
    : SystemParameterCommand(device, parent)
    , category(category)
    , area(area)
{
    data.category = category;
    data.area = area;
    // The result starts as a failure, so every early stop (closed ports, failed select, a read
    // with the wrong value count) reports an error. Only the two complete paths below clear it.
    data.error = CommandErrorCode::CommunicationError;
}

void AreaDataCommand::step()
{
    if (!portsOpen())
        return;
    if (!select({{SelectMode, AreaAccess}, {SelectCategory, category}, {SelectArea, area}}))
        return;
    const QList<unsigned> occupied = readParameter(1, AreaOccupied, 0);
    if (occupied.size() != 1) {
        stop();
        return;
    }
    data.occupied = occupied.first() != 0;
    // An empty area counts as a successful listing, with no name or size read.
    if (!data.occupied) {
        data.error = CommandErrorCode::NoError;
        stop();
        return;
    }
    bool nameOk = false;
    const QString name = readAreaName(&nameOk);
    if (!nameOk) {
        stop();
        return;
    }
    data.name = name;
    const QList<unsigned> size = readParameter(1, AreaSize, 0);
    // If the size read fails, the name is still kept but the error stays set.
    if (size.size() == 1) {
        data.size = int(size.first());
        data.error = CommandErrorCode::NoError;
    }
    stop();
}

}
