// Finds the keyboard's port pair by asking the candidate outputs for one system parameter.
#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace qel::vkpr::midi {

class AbstractInDevice;
class AbstractOutDevice;
class DeviceLocks;
class InDeviceInfo;
class InDeviceInfoList;
class OutDeviceInfo;
class OutDeviceInfoList;

class DeviceSearcher
{
public:
    DeviceSearcher() = default;
    DeviceSearcher(const DeviceSearcher &) = delete;
    DeviceSearcher &operator=(const DeviceSearcher &) = delete;

    // Finds the keyboard's pair among the unmapped ports without a byte to a device another program
    // holds: each candidate's device is locked in `locks` first, and a held one is neither asked nor
    // listened to. Every candidate output is asked at once (those with the keyboard's USB ids first,
    // alone) while every candidate input listens; the input that answers names the keyboard, and when
    // more than one output was asked one more question confirms which of them is its output. The
    // results point into the two lists; `locks` keeps only the pair's devices. A set `stop` ends the
    // search at once (after wake()), finding nothing.
    bool search(const InDeviceInfoList &inList, const OutDeviceInfoList &outList,
                const InDeviceInfo **inResult, const OutDeviceInfo **outResult, DeviceLocks &locks,
                const std::atomic<bool> *stop = nullptr);
    // One question to one pair: opens both ports, asks, closes both whatever happened.
    bool probe(AbstractInDevice &in, AbstractOutDevice &out);
    // One question on each of `outs` while listening on every port of `ins` (all open): the index of
    // the input a well-formed answer came in on within the probe time limit (counted from the last
    // question), -1 when none did or `stop` was set.
    int ask(const QList<AbstractOutDevice *> &outs, const QList<AbstractInDevice *> &ins,
            const std::atomic<bool> *stop = nullptr);
    // Makes a waiting ask() look at its stop flag; safe from any thread.
    void wake();

    // The question: system parameter 182, which every model answers.
    static QByteArray probeMessage();

private:
    class Listener;
    void answered(int input);
    // The first of `outs` (in order) whose questions `in` answers: the index, -1 when none does.
    int confirm(AbstractInDevice &in, const QList<AbstractOutDevice *> &outs, const std::atomic<bool> *stop);

    std::mutex answerMutex;
    std::condition_variable answerCondition;
    int answer = -1;   // the first input that answered the current question
};

}
