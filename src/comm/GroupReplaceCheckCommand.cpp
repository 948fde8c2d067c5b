// Occupancy of every member area, then one question for the group.
#include "comm/GroupReplaceCheckCommand.h"

#include "comm/BulkSendCommandResult.h"
#include "comm/GroupReplaceCheckCommandResult.h"
#include "midi/DeviceHandler.h"

namespace qel::vkpr::comm {

// Passes no data device; the base class uses firstArea as its area.
GroupReplaceCheckCommand::GroupReplaceCheckCommand(midi::DeviceHandler *device, int category, int firstArea,
                                                   int lastArea, QObject *parent)
    : BulkSendCommand(device, category, firstArea, nullptr, parent)
    , firstArea(firstArea)
    , lastArea(lastArea)
{
}

void GroupReplaceCheckCommand::step()
{
    // Old incoming data is dropped first, so the occupancy reads only see answers to this command.
    device->clearReceived();
    if (!portsOpen())
        return;
    for (int member = firstArea; member <= lastArea; ++member) {
        // The inherited area is switched for each member because selectForAccess() and readOne()
        // act on it. It is reset to firstArea afterwards, so the question names the first member.
        area = member;
        unsigned value = 0;
        // The first failed member stops the check. occupiedAreas may then be partial, and declined
        // stays false.
        if (!selectForAccess() || !readOne(AreaOccupied, &value)) {
            stop();
            return;
        }
        // Any nonzero value counts as occupied; for areas 4..7 with 5 and 7 nonzero, occupiedAreas
        // becomes [5, 7].
        if (value != 0)
            occupiedAreas << member;
    }
    area = firstArea;
    // Without a checker an occupied group is left alone, as a single occupied area is.
    if (!occupiedAreas.isEmpty() && !confirmReplace())
        declined = true;
    stop();
}

QVariant GroupReplaceCheckCommand::result() const
{
    GroupReplaceCheckCommandResult r;
    r.error = errorCode;
    r.occupied = occupiedAreas;
    r.declined = declined;
    return QVariant::fromValue(r);
}

QVariant GroupReplaceCheckCommand::replaceQuestion() const
{
    QVariant question = BulkSendCommand::replaceQuestion();
    auto record = question.value<BulkSendCommandResult>();
    // The base question is reused and only the group flag is changed, so the checker can word it
    // for the whole group.
    record.group = askedAsGroup;
    return QVariant::fromValue(record);
}

}
