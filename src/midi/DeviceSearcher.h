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

    // Asks each unmapped output once, in PortPairOrder, while listening on every unmapped input at
    // once; the output asked and the input its answer came in on are the pair. The results point into
    // the two lists. A set `stop` ends the search at once (after wake()), finding nothing.
    bool search(const InDeviceInfoList &inList, const OutDeviceInfoList &outList,
                const InDeviceInfo **inResult, const OutDeviceInfo **outResult,
                const std::atomic<bool> *stop = nullptr);
    // One question to one pair: opens both ports, asks, closes both whatever happened.
    bool probe(AbstractInDevice &in, AbstractOutDevice &out);
    // One question on `out` while listening on every port of `ins` (all open): the index of the input
    // a well-formed answer came in on within the probe time limit, -1 when none did or `stop` was set.
    int ask(AbstractOutDevice &out, const QList<AbstractInDevice *> &ins, const std::atomic<bool> *stop = nullptr);
    // Makes a waiting ask() look at its stop flag; safe from any thread.
    void wake();

    // The question: system parameter 182, which every model answers.
    static QByteArray probeMessage();

private:
    class Listener;
    void answered(int input);

    std::mutex answerMutex;
    std::condition_variable answerCondition;
    int answer = -1;   // the first input that answered the current question
};

}
