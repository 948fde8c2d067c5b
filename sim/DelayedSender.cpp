// Writes the keyboard's replies on its own thread, in order, each after its delay.
#include "DelayedSender.h"

namespace qel::vkpr::sim {

DelayedSender::DelayedSender(std::function<void(const QByteArray &)> w)
    : write(std::move(w))
{
    thread = std::thread([this] { run(); });
}

DelayedSender::~DelayedSender()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void DelayedSender::post(const QByteArray &msg, int delayMs)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A cable is first in, first out: a late message holds back the ones behind it.
        const Clock::time_point due = std::max(Clock::now() + std::chrono::milliseconds(delayMs), lastDue);
        lastDue = due;
        queue.emplace_back(due, msg);
    }
    changed.notify_all();
}

void DelayedSender::run()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        if (queue.empty()) {
            changed.wait(lock);
            continue;
        }
        if (Clock::now() < queue.front().first) {
            changed.wait_until(lock, queue.front().first);
            continue;
        }
        const QByteArray msg = queue.front().second;
        queue.pop_front();
        lock.unlock();
        write(msg);
        lock.lock();
    }
}

}
