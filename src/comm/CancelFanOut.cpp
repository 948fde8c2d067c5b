// Membership is guarded by a plain mutex held across the cancel calls, so a command being deleted on
// the GUI thread waits in remove() until the communication thread is done with it.
#include "comm/CancelFanOut.h"

#include "comm/AbstractCommand.h"

namespace qel::vkpr::comm {

void CancelFanOut::add(AbstractCommand *command)
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!members.contains(command))
        members.append(command);
}

void CancelFanOut::remove(AbstractCommand *command)
{
    std::lock_guard<std::mutex> lock(mutex);
    members.removeAll(command);
}

void CancelFanOut::cancelAll()
{
    std::lock_guard<std::mutex> lock(mutex);
    // cancel() only sets flags: nothing here waits for the thread that may be blocked in remove().
    for (AbstractCommand *command : qAsConst(members))
        command->cancel();
}

bool CancelFanOut::contains(AbstractCommand *command) const
{
    std::lock_guard<std::mutex> lock(mutex);
    return members.contains(command);
}

}
