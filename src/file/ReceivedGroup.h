// Gathers the member records of a registration bank or phrase set while its areas arrive one by one.
#pragma once

#include <QByteArray>
#include <QList>

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::file {

class ReceivedGroup
{
public:
    enum class Step {
        Gathering, // more members to come
        Complete,  // the last member arrived after all the others: the group's payload is ready
        Broken,    // the last member arrived, but a member failed or is missing: write nothing
    };

    // A member area received; `area` is its index, `groupSize` the members per group. The record
    // is built with the member category's format version on the current keyboard.
    Step add(const data::DataCategory *group, int area, int groupSize, const QByteArray &memberData,
             QByteArray *payload);
    // The same with the record already built.
    Step addRecord(int area, int groupSize, const QByteArray &record, QByteArray *payload);
    // A member area failed: the group it belongs to is not written.
    void fail(int area, int groupSize);

    int gathered() const { return records.size(); }

private:
    void restart(int area);

    QList<QByteArray> records;
    int firstArea = -1; // -1: no group started
    bool broken = false;
};

}
