#include "midi/DeviceSearcher.h"

#include "app/Timing.h"
#include "midi/AbstractInDevice.h"
#include "midi/AbstractOutDevice.h"
#include "midi/IMidiInHandler.h"
#include "midi/InDevice.h"
#include "midi/InDeviceInfoList.h"
#include "midi/OutDevice.h"
#include "midi/OutDeviceInfoList.h"
#include "midi/PortPairOrder.h"
#include "midi/sysex/IPREncoder.h"
#include "midi/sysex/IPSDecoder.h"
#include "midi/sysex/msg_error.h"

#include <QLoggingCategory>

#include <chrono>
#include <memory>
#include <vector>

// Off unless asked for (QT_LOGGING_RULES="vaultkeeper.discovery.debug=true"); standard output belongs
// to the command-line tool's results.
Q_LOGGING_CATEGORY(lcDiscovery, "vaultkeeper.discovery", QtWarningMsg)

namespace qel::vkpr::midi {

// Examines what one input receives during a question; each input has its own, so a callback only ever
// takes from the input whose locks its thread already holds.
class DeviceSearcher::Listener : public IMidiInHandler
{
public:
    Listener(DeviceSearcher &searcher, AbstractInDevice &in, int index) : searcher(searcher), in(in), index(index) {}

    void midiInCallback() override
    {
        // Every queued message is examined, not only the oldest: one that arrived before the handler was
        // registered would otherwise hold the answer back in the queue until the time limit.
        for (QByteArray msg = in.take(); !msg.isEmpty(); msg = in.take()) {
            try {
                sysex::IPSDecoder decoder;
                decoder.decode(msg);
                if (!decoder.values().isEmpty())
                    searcher.answered(index);
            } catch (const sysex::msg_error &) {
                qCDebug(lcDiscovery, "error at DeviceSearcher::midiInCallback");
            } catch (...) {
                // Nothing may leave the input thread; an unknown failure counts as no answer.
            }
        }
    }

private:
    DeviceSearcher &searcher;
    AbstractInDevice &in;
    const int index;
};

namespace {

bool stopped(const std::atomic<bool> *stop)
{
    return stop && stop->load();
}

}

bool DeviceSearcher::search(const InDeviceInfoList &inList, const OutDeviceInfoList &outList,
                            const InDeviceInfo **inResult, const OutDeviceInfo **outResult,
                            const std::atomic<bool> *stop)
{
    QList<const InDeviceInfo *> inInfos;
    QList<PortDescriptor> inPorts;
    for (const InDeviceInfo &info : inList.list()) {
        if (info.isUnmapped()) {
            inInfos << &info;
            inPorts << info.descriptor();
        }
    }
    QList<const OutDeviceInfo *> outInfos;
    QList<PortDescriptor> outPorts;
    for (const OutDeviceInfo &info : outList.list()) {
        if (info.isUnmapped()) {
            outInfos << &info;
            outPorts << info.descriptor();
        }
    }
    if (inInfos.isEmpty() || outInfos.isEmpty())
        return false;

    // Every candidate input listens for the whole search; one that cannot be opened is left out.
    std::vector<std::unique_ptr<InDevice>> inputs;
    QList<AbstractInDevice *> listening;
    QList<const InDeviceInfo *> listeningInfos;
    for (const InDeviceInfo *info : inInfos) {
        auto in = std::make_unique<InDevice>(*info);
        if (!in->open())
            continue;
        listening << in.get();
        listeningInfos << info;
        inputs.push_back(std::move(in));
    }

    bool found = false;
    bool unanswered = false;
    for (int index : PortPairOrder::outputOrder(outPorts, inPorts)) {
        if (listening.isEmpty() || stopped(stop))
            break;
        OutDevice out(*outInfos.at(index));
        if (!out.open())
            continue;
        for (AbstractInDevice *in : listening)
            in->clear();                         // what came in between questions answers none of them
        int input = ask(out, listening, stop);
        if (input >= 0 && unanswered) {
            // A late answer to an earlier, silent output would name the wrong pair: the pair must
            // answer a question of its own once more.
            listening.at(input)->clear();
            if (ask(out, {listening.at(input)}, stop) != 0)
                input = -1;
        }
        out.close();
        if (input >= 0) {
            if (inResult)
                *inResult = listeningInfos.at(input);
            if (outResult)
                *outResult = outInfos.at(index);
            found = true;
            break;
        }
        unanswered = true;
    }
    for (const auto &in : inputs)
        in->close();
    return found;
}

bool DeviceSearcher::probe(AbstractInDevice &in, AbstractOutDevice &out)
{
    bool result = false;
    if (in.open() && out.open())
        result = ask(out, {&in}) == 0;
    in.setHandler(nullptr);
    in.close();
    out.close();
    return result;
}

int DeviceSearcher::ask(AbstractOutDevice &out, const QList<AbstractInDevice *> &ins, const std::atomic<bool> *stop)
{
    {
        std::lock_guard<std::mutex> locker(answerMutex);
        answer = -1;
    }
    std::vector<std::unique_ptr<Listener>> listeners;
    int result = -1;
    try {
        for (int i = 0; i < ins.size(); ++i) {
            listeners.push_back(std::make_unique<Listener>(*this, *ins.at(i), i));
            ins.at(i)->setHandler(listeners.back().get());
        }
        out.send(probeMessage());
        const auto limit = std::chrono::milliseconds(etc::Timing::current().probeMs.load());
        std::unique_lock<std::mutex> locker(answerMutex);
        answerCondition.wait_for(locker, limit, [&] { return answer >= 0 || stopped(stop); });
        result = stopped(stop) ? -1 : answer;
    } catch (...) {
        result = -1;
    }
    // Once setHandler(nullptr) returns no callback runs any more, so the listeners may go.
    for (AbstractInDevice *in : ins)
        in->setHandler(nullptr);
    return result;
}

void DeviceSearcher::wake()
{
    {
        std::lock_guard<std::mutex> locker(answerMutex);
    }
    answerCondition.notify_all();
}

void DeviceSearcher::answered(int input)
{
    {
        std::lock_guard<std::mutex> locker(answerMutex);
        if (answer < 0)
            answer = input;
    }
    answerCondition.notify_all();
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
