// Gathers the member records of a registration bank or phrase set while its areas arrive one by one.
#include "file/ReceivedGroup.h"

#include "file/MemberRecords.h"

namespace qel::vkpr::file {

void ReceivedGroup::restart(int area)
{
    records.clear();
    firstArea = area;
    broken = false;
}

ReceivedGroup::Step ReceivedGroup::add(const data::DataCategory *group, int area, int groupSize,
                                       const QByteArray &memberData, QByteArray *payload)
{
    return addRecord(area, groupSize, MemberRecords::recordFor(group, memberData), payload);
}

ReceivedGroup::Step ReceivedGroup::addRecord(int area, int groupSize, const QByteArray &record, QByteArray *payload)
{
    if (groupSize <= 0 || area < 0)
        return Step::Broken;
    if (area % groupSize == 0)
        restart(area);
    // A member out of order (its predecessor failed or never came) spoils its group.
    if (firstArea < 0 || area != firstArea + records.size())
        broken = true;
    records << record;
    if (area % groupSize != groupSize - 1)
        return Step::Gathering;

    const bool whole = !broken && records.size() == groupSize;
    if (whole && payload) {
        payload->clear();
        for (const QByteArray &r : qAsConst(records))
            payload->append(r);
    }
    records.clear();
    firstArea = -1;
    broken = false;
    return whole ? Step::Complete : Step::Broken;
}

void ReceivedGroup::fail(int area, int groupSize)
{
    broken = true;
    if (groupSize > 0 && area >= 0 && area % groupSize == groupSize - 1) {
        records.clear();
        firstArea = -1;
        broken = false;
    }
}

}
