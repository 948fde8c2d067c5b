// Writes the keyboard's replies on its own thread, each after its delay, never overtaking an earlier one.
#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace qel::vkpr::sim {

class DelayedSender
{
public:
    explicit DelayedSender(std::function<void(const QByteArray &)> write);
    // Messages still waiting are dropped.
    ~DelayedSender();
    DelayedSender(const DelayedSender &) = delete;
    DelayedSender &operator=(const DelayedSender &) = delete;

    void post(const QByteArray &msg, int delayMs);

private:
    using Clock = std::chrono::steady_clock;
    void run();

    std::function<void(const QByteArray &)> write;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<Clock::time_point, QByteArray>> queue;
    Clock::time_point lastDue{};
    bool stopping = false;
    std::thread thread;
};

}
