// The heavy commands a failing command cancels; a command leaves before it may be deleted.
#pragma once

#include <QList>

#include <mutex>

namespace qel::vkpr::comm {

class AbstractCommand;

class CancelFanOut
{
public:
    CancelFanOut() = default;
    CancelFanOut(const CancelFanOut &) = delete;
    CancelFanOut &operator=(const CancelFanOut &) = delete;

    void add(AbstractCommand *command);
    // Returns once no cancelAll() touches the command any more.
    void remove(AbstractCommand *command);
    // Cancels every member; runs on the communication thread while the GUI thread may drop commands.
    void cancelAll();
    bool contains(AbstractCommand *command) const;

private:
    mutable std::mutex mutex;
    QList<AbstractCommand *> members;
};

}
