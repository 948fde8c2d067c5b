// One command at a time on the worker's own thread, as the keyboard's commands run on theirs.
#include "comm/AudioWorker.h"

#include "comm/AbstractCommand.h"
#include "comm/CommunicationThread.h"

namespace qel::vkpr::comm {

AudioWorker::AudioWorker() : thread(std::make_unique<CommunicationThread>())
{
    // The thread runs from construction, so queue() can be used at once.
    thread->start();
}

AudioWorker::~AudioWorker()
{
    // Queued commands are cleared first so none can start, then any still alive are cancelled
    // under the lock; waiting for the thread comes last.
    thread->clearAll();
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Weak pointers let commands already freed be skipped.
        for (const QWeakPointer<AbstractCommand> &weak : qAsConst(commands)) {
            if (const QSharedPointer<AbstractCommand> command = weak.toStrongRef())
                command->cancel();
        }
    }
    thread->quit();
    thread->wait();
}

QSharedPointer<AbstractCommand> AudioWorker::queue(AbstractCommand *command, const KeyboardCommunicator::Wiring &wire)
{
    auto shared = KeyboardCommunicator::share(command);
    // Wiring comes before enqueueing, so a command cannot finish before its connections exist.
    if (wire)
        wire(command);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Expired entries are pruned on each queue, so the list does not grow with every command
        // ever queued.
        commands.erase(std::remove_if(commands.begin(), commands.end(),
                                      [](const QWeakPointer<AbstractCommand> &w) { return w.isNull(); }),
                       commands.end());
        commands.append(shared);
    }
    thread->enqueue(shared, KeyboardCommunicator::HeavyPriority);
    return shared;
}

bool AudioWorker::isIdle() const
{
    return thread->isIdle();
}

}
