// Reads a category's memory use (used and total bytes).
#pragma once

#include "comm/CategoryMemoryCommandInfo.h"
#include "comm/CategoryMemoryCommandResult.h"
#include "comm/SystemParameterCommand.h"

namespace qel::vkpr::comm {

class CategoryMemoryCommand : public SystemParameterCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(CategoryMemoryCommand)

public:
    // info gives the area size and count of the category on the current keyboard.
    CategoryMemoryCommand(midi::DeviceHandler *device, int category, const CategoryMemoryCommandInfo &info,
                          QObject *parent = nullptr);

protected:
    void step() override;
    QVariant result() const override { return QVariant::fromValue(memory); }

private:
    bool sumAreaSizes(int areaCount);
    bool musicPresetUsage(const CategoryMemoryCommandInfo &areas);
    bool freeMemoryUsage();

    const int category;
    CategoryMemoryCommandResult memory;
};

}
