// Memory use of a category; songs and sequencer songs add up their areas, music presets have their own rule.
#include "comm/CategoryMemoryCommand.h"

#include <algorithm>
#include <limits>

namespace qel::vkpr::comm {

namespace {
// Category numbers whose usage is worked out by a rule of their own; every other category uses
// total minus free memory.
constexpr int SongCategory = 36;
constexpr int SequencerCategory = 33;
constexpr int MusicPresetCategory = 39;

// Saturates a 64-bit value into int range, so 3000000000 becomes 2147483647 and a negative
// difference below INT_MIN becomes INT_MIN.
int clampToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}

CategoryMemoryCommand::CategoryMemoryCommand(midi::DeviceHandler *device, int category,
                                             const CategoryMemoryCommandInfo &info, QObject *parent)
    : SystemParameterCommand(device, parent)
    , category(category)
{
    setInfo(QVariant::fromValue(info));
    // The result starts as a failure, so a step that returns early because the ports are closed,
    // or stops after a failed read, still reports CommunicationError.
    memory.error = CommandErrorCode::CommunicationError;
    memory.category = category;
}

void CategoryMemoryCommand::step()
{
    if (!portsOpen())
        return;
    const bool selected = select({{SelectMode, AreaAccess}, {SelectCategory, category}});
    // An unselected category and a failed read both end up as an empty list, so one check below
    // covers both.
    const QList<unsigned> total = selected ? readParameter(1, CategoryTotalMemory, 0) : QList<unsigned>();
    if (total.isEmpty()) {
        stop();
        return;
    }
    memory.total = clampToInt(total.first());

    const CategoryMemoryCommandInfo areas = info.value<CategoryMemoryCommandInfo>();
    bool ok = false;
    if (category == SongCategory || category == SequencerCategory)
        ok = sumAreaSizes(areas.areaCount);
    else if (category == MusicPresetCategory)
        ok = musicPresetUsage(areas);
    else
        ok = freeMemoryUsage();
    if (ok) {
        memory.error = CommandErrorCode::NoError;
    } else {
        // On failure the usage is zeroed but total keeps the value already read.
        memory.used = 0;
        memory.error = CommandErrorCode::CommunicationError;
    }
    stop();
}

bool CategoryMemoryCommand::sumAreaSizes(int areaCount)
{
    qint64 used = 0;
    // One area that cannot be selected or read fails the whole sum. The sum is kept in 64 bits, so
    // many unsigned sizes cannot overflow before the clamp.
    for (int i = 0; i < areaCount; ++i) {
        if (!select({{SelectArea, i}}))
            return false;
        const QList<unsigned> size = readParameter(1, AreaSize, 0);
        if (size.isEmpty())
            return false;
        used += size.first();
    }
    memory.used = clampToInt(used);
    return true;
}

bool CategoryMemoryCommand::musicPresetUsage(const CategoryMemoryCommandInfo &areas)
{
    // The space of all areas, in 64 bits; for example 1000 bytes × 20 areas gives 20000.
    const qint64 allAreas = qint64(areas.areaSize) * areas.areaCount;
    for (int i = 0; i < areas.areaCount; ++i) {
        if (!select({{SelectArea, i}}))
            return false;
        const QList<unsigned> occupied = readParameter(1, AreaOccupied, 0);
        // Here any answer that is not exactly one value counts as a failure, which is stricter
        // than the isEmpty() checks elsewhere.
        if (occupied.size() != 1)
            return false;
        // The first occupied area ends the loop. With total 50000, areaSize 1000 and free 30000,
        // byFree is 21000 and used is max(20001, 21000), which is 21000.
        if (occupied.first() == 1) {
            const QList<unsigned> free = readParameter(1, CategoryFreeMemory, 0);
            if (free.isEmpty())
                return false;
            const qint64 byFree = qint64(memory.total) + areas.areaSize - qint64(free.first());
            memory.used = clampToInt(std::max(std::max<qint64>(allAreas + 1, 0), byFree));
            return true;
        }
    }
    // Reached only when no area reports occupied; usage is then the full area space, for example
    // 20000.
    memory.used = clampToInt(allAreas);
    return true;
}

bool CategoryMemoryCommand::freeMemoryUsage()
{
    const QList<unsigned> free = readParameter(1, CategoryFreeMemory, 0);
    if (free.isEmpty())
        return false;
    // With total 50000 and free 30000, used is 20000. If free is larger than total the result is
    // negative, which the clamp keeps within int.
    memory.used = clampToInt(qint64(memory.total) - qint64(free.first()));
    return true;
}

}
