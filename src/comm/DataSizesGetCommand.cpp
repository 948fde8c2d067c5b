// Area sizes through parameter 175; an area that does not answer is left out.
#include "comm/DataSizesGetCommand.h"

namespace qel::vkpr::comm {

DataSizesGetCommand::DataSizesGetCommand(midi::DeviceHandler *device, int category, int firstArea, int lastArea,
                                         QObject *parent)
    : SystemParameterCommand(device, parent)
    , category(category)
    , firstArea(firstArea)
    , lastArea(lastArea)
{
}

void DataSizesGetCommand::step()
{
    // With closed ports the step returns without stop().
    if (!portsOpen())
        return;
    // If the category cannot be selected, the command ends with an empty list.
    if (!select({{SelectMode, AreaAccess}, {SelectCategory, category}})) {
        stop();
        return;
    }
    // An area that fails selection or reading is skipped, so the list can be shorter than the
    // range and positions no longer match areas. For example, areas 0..3 with area 1 silent give
    // three sizes. If lastArea is below firstArea, the list is empty.
    for (int i = firstArea; i <= lastArea; ++i) {
        if (!select({{SelectArea, i}}))
            continue;
        const QList<unsigned> size = readParameter(1, AreaSize, 0);
        if (!size.isEmpty())
            sizes.append(size.first());
    }
    stop();
}

}
