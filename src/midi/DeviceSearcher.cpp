#include "midi/DeviceSearcher.h"

#include "app/Timing.h"
#include "midi/AbstractInDevice.h"
#include "midi/AbstractOutDevice.h"
#include "midi/DeviceLocks.h"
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
#include <map>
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
                            const InDeviceInfo **inResult, const OutDeviceInfo **outResult, DeviceLocks &locks,
                            const std::atomic<bool> *stop)
{
    locks.release();
    // A held device is left alone on both sides: what its input receives answers the other program.
    QList<const InDeviceInfo *> inInfos;
    for (const InDeviceInfo &info : inList.list())
        if (info.isUnmapped() && locks.take(info.descriptor()))
            inInfos << &info;
    QList<const OutDeviceInfo *> outInfos;
    QList<PortDescriptor> outPorts;
    for (const OutDeviceInfo &info : outList.list()) {
        if (info.isUnmapped() && locks.take(info.descriptor())) {
            outInfos << &info;
            outPorts << info.descriptor();
        }
    }

    // Every candidate input listens for the whole search; one that cannot be opened is left out.
    std::vector<std::unique_ptr<InDevice>> inputs;
    QList<AbstractInDevice *> listening;
    QList<const InDeviceInfo *> listeningInfos;
    QList<PortDescriptor> listeningPorts;
    for (const InDeviceInfo *info : qAsConst(inInfos)) {
        if (outInfos.isEmpty())
            break;
        auto in = std::make_unique<InDevice>(*info);
        if (!in->open())
            continue;
        listening << in.get();
        listeningInfos << info;
        listeningPorts << info->descriptor();
        inputs.push_back(std::move(in));
    }

    // The keyboard's own USB ids make a first round of their own: other devices are then never asked.
    QList<int> withIds;
    QList<int> others;
    for (int index : PortPairOrder::outputOrder(outPorts, listeningPorts))
        (PortPairOrder::hasKeyboardIds(outPorts.at(index)) ? withIds : others) << index;

    std::map<int, std::unique_ptr<OutDevice>> opened;   // by index into outInfos
    QList<int> asked;
    int foundInput = -1;
    int foundOutput = -1;
    for (const QList<int> &round : {withIds, others}) {
        if (listening.isEmpty() || stopped(stop))
            break;
        QList<AbstractOutDevice *> outs;
        for (int index : round) {
            auto out = std::make_unique<OutDevice>(*outInfos.at(index));
            if (!out->open())
                continue;
            outs << out.get();
            asked << index;
            opened[index] = std::move(out);
        }
        if (outs.isEmpty())
            continue;
        for (AbstractInDevice *in : qAsConst(listening))
            in->clear();                         // what came in before the question answers none of it
        const int input = ask(outs, listening, stop);
        if (input < 0)
            continue;
        if (asked.size() == 1) {
            foundOutput = asked.first();
        } else {
            // The answer names the input; which output reached the keyboard (and that the answer is not
            // a late one to an earlier round) takes one more question, its own device's output first.
            QList<int> own;
            QList<int> rest;
            for (int index : qAsConst(asked))
                (PortPairOrder::ownInput(outPorts.at(index), listeningPorts) == input ? own : rest) << index;
            const QList<int> candidates = own + rest;
            QList<AbstractOutDevice *> candidateOuts;
            for (int index : candidates)
                candidateOuts << opened.at(index).get();
            const int confirmed = confirm(*listening.at(input), candidateOuts, stop);
            if (confirmed >= 0)
                foundOutput = candidates.at(confirmed);
        }
        if (foundOutput >= 0) {
            foundInput = input;
            break;
        }
    }
    for (auto &[index, out] : opened)
        out->close();
    for (const auto &in : inputs)
        in->close();
    if (foundInput < 0) {
        locks.keepOnly({});
        return false;
    }
    if (inResult)
        *inResult = listeningInfos.at(foundInput);
    if (outResult)
        *outResult = outInfos.at(foundOutput);
    locks.keepOnly({listeningPorts.at(foundInput), outPorts.at(foundOutput)});
    return true;
}

int DeviceSearcher::confirm(AbstractInDevice &in, const QList<AbstractOutDevice *> &outs, const std::atomic<bool> *stop)
{
    for (int n = 0; n < outs.size() && !stopped(stop); ++n) {
        // After a question that went unanswered, a late answer to it may still come in: from then on an
        // output must answer twice running.
        const int needed = n == 0 ? 1 : 2;
        int answers = 0;
        while (answers < needed) {
            in.clear();
            if (ask({outs.at(n)}, {&in}, stop) != 0)
                break;
            ++answers;
        }
        if (answers == needed)
            return n;
    }
    return -1;
}

bool DeviceSearcher::probe(AbstractInDevice &in, AbstractOutDevice &out)
{
    bool result = false;
    if (in.open() && out.open())
        result = ask({&out}, {&in}) == 0;
    in.setHandler(nullptr);
    in.close();
    out.close();
    return result;
}

int DeviceSearcher::ask(const QList<AbstractOutDevice *> &outs, const QList<AbstractInDevice *> &ins,
                        const std::atomic<bool> *stop)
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
        const QByteArray question = probeMessage();
        for (AbstractOutDevice *out : outs)
            out->send(question);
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
