// Finds the keyboard's port pair by asking every candidate pair for one system parameter.
#pragma once

#include "midi/IMidiInHandler.h"

#include <QByteArray>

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

class DeviceSearcher : public IMidiInHandler
{
public:
    DeviceSearcher() = default;
    DeviceSearcher(const DeviceSearcher &) = delete;
    DeviceSearcher &operator=(const DeviceSearcher &) = delete;

    // Outputs form the outer loop, inputs the inner one; only unmapped ports take part and the first
    // pair that answers wins. The results point into the two lists.
    bool search(const InDeviceInfoList &inList, const OutDeviceInfoList &outList,
                const InDeviceInfo **inResult, const OutDeviceInfo **outResult);
    // One question to one pair, waiting at most the probe time limit after sending.
    bool probe(AbstractInDevice &in, AbstractOutDevice &out);
    void midiInCallback() override;

    // The question: system parameter 182, which every model answers.
    static QByteArray probeMessage();

private:
    std::atomic<AbstractInDevice *> currentInput{nullptr};
    std::atomic<bool> found{false};
    std::mutex foundMutex;
    std::condition_variable foundCondition;
};

}
