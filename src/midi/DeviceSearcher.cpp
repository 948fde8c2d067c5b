#include "midi/DeviceSearcher.h"

#include "app/Timing.h"
#include "midi/AbstractInDevice.h"
#include "midi/AbstractOutDevice.h"
#include "midi/InDevice.h"
#include "midi/InDeviceInfoList.h"
#include "midi/OutDevice.h"
#include "midi/OutDeviceInfoList.h"
#include "midi/sysex/IPREncoder.h"
#include "midi/sysex/IPSDecoder.h"
#include "midi/sysex/msg_error.h"

#include <QLoggingCategory>

#include <chrono>
#include <memory>

// Off unless asked for (QT_LOGGING_RULES="vaultkeeper.discovery.debug=true"); standard output belongs
// to the command-line tool's results.
Q_LOGGING_CATEGORY(lcDiscovery, "vaultkeeper.discovery", QtWarningMsg)

namespace qel::vkpr::midi {

bool DeviceSearcher::search(const InDeviceInfoList &inList, const OutDeviceInfoList &outList,
                            const InDeviceInfo **inResult, const OutDeviceInfo **outResult)
{
    for (const OutDeviceInfo &outInfo : outList.list()) {
        const auto out = std::make_unique<OutDevice>(outInfo);
        if (!out->isUnmapped())
            continue;
        for (const InDeviceInfo &inInfo : inList.list()) {
            const auto in = std::make_unique<InDevice>(inInfo);
            if (in->isUnmapped() && probe(*in, *out)) {
                if (inResult)
                    *inResult = &inInfo;
                if (outResult)
                    *outResult = &outInfo;
                return true;
            }
        }
    }
    return false;
}

bool DeviceSearcher::probe(AbstractInDevice &in, AbstractOutDevice &out)
{
    bool result = false;
    if (in.open() && out.open()) {
        try {
            found = false;
            currentInput = &in;
            in.setHandler(this);
            out.send(probeMessage());
            const auto limit = std::chrono::milliseconds(etc::Timing::current().probeMs.load());
            std::unique_lock<std::mutex> locker(foundMutex);
            foundCondition.wait_for(locker, limit, [this] { return found.load(); });
            result = found;
        } catch (...) {
            result = false;
        }
    }
    in.setHandler(nullptr);
    currentInput = nullptr;
    in.close();
    out.close();
    return result;
}

void DeviceSearcher::midiInCallback()
{
    AbstractInDevice *in = currentInput;
    if (!in)
        return;
    // Every queued message is examined, not only the oldest: one that arrived before the handler was
    // registered would otherwise hold the answer back in the queue until the time limit.
    for (QByteArray msg = in->take(); !msg.isEmpty(); msg = in->take()) {
        try {
            sysex::IPSDecoder decoder;
            decoder.decode(msg);
            if (!decoder.values().isEmpty()) {
                {
                    std::lock_guard<std::mutex> locker(foundMutex);
                    found = true;
                }
                foundCondition.notify_all();
            }
        } catch (const sysex::msg_error &) {
            qCDebug(lcDiscovery, "error at DeviceSearcher::midiInCallback");
        } catch (...) {
            // Nothing may leave the input thread; an unknown failure counts as no answer.
        }
    }
}

QByteArray DeviceSearcher::probeMessage()
{
    sysex::IPREncoder encoder(0, 3);
    encoder.setArea(0);
    encoder.setIndexes(0, 0, 0, 0);
    encoder.setId(182);
    encoder.setOffset(0);
    encoder.setLength(0);
    QByteArray msg;
    encoder.encode(msg);
    return msg;
}

}
