// The worker of card and WAV work: a thread and queue of its own, apart from the keyboard's, so that
// a long conversion never holds up an exchange with the keyboard and its cancel touches nothing else.
#pragma once

#include "comm/KeyboardCommunicator.h"

#include <QList>
#include <QSharedPointer>
#include <QWeakPointer>

#include <memory>
#include <mutex>

namespace qel::vkpr::comm {

class AbstractCommand;
class CommunicationThread;

class AudioWorker
{
public:
    AudioWorker();
    // Cancels what is queued or running and waits for the thread.
    ~AudioWorker();
    AudioWorker(const AudioWorker &) = delete;
    AudioWorker &operator=(const AudioWorker &) = delete;

    // Takes ownership of `command`, wires it (before it can start) and queues it.
    QSharedPointer<AbstractCommand> queue(AbstractCommand *command, const KeyboardCommunicator::Wiring &wire = {});
    bool isIdle() const;

private:
    std::unique_ptr<CommunicationThread> thread;
    mutable std::mutex mutex;
    QList<QWeakPointer<AbstractCommand>> commands;
};

}
