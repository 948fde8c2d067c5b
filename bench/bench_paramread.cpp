// Parameter read latency against the simulated keyboard (waiting on the input queue vs. 1 ms polling)
// and the communicator's CPU use while idle.
#include "app/Timing.h"
#include "comm/KeyboardCommunicator.h"
#include "comm/SystemParameterCommand.h"
#include "midi/DeviceHandler.h"
#include "midi/backend/MidiBackend.h"
#include "midi/sysex/IPSDecoder.h"
#include "midi/sysex/msg_error.h"

#include "VirtualKeyboard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace qel::vkpr;

namespace {

// Reads one system parameter `reads` times in one step and keeps each read's duration.
class ReadLoopCommand : public comm::SystemParameterCommand
{
public:
    // The parameter discovery asks for: one value, answered in any state.
    static constexpr int ProbeParameter = 182;

    ReadLoopCommand(midi::DeviceHandler *device, int reads, bool polling)
        : SystemParameterCommand(device)
        , reads(reads)
        , polling(polling)
    {
    }

    // One duration in microseconds per read, in order; timeReads copies it once the finished
    // signal has fired.
    std::vector<double> micros;
    // Reads that came back with no values, which covers both a timeout and a reply that could not
    // be decoded.
    int failures = 0;

protected:
    void step() override
    {
        QElapsedTimer t;
        for (int i = 0; i < reads; ++i) {
            t.start();
            // Count 1, parameter ProbeParameter, offset 0. Only the polling flag chooses between
            // the inherited readParameter and the local comparison path.
            const QList<unsigned> v = polling ? pollingRead(1, ProbeParameter, 0) : readParameter(1, ProbeParameter, 0);
            micros.push_back(double(t.nsecsElapsed()) / 1000.0);
            // The bool adds 0 or 1.
            failures += v.isEmpty();
        }
        // Every read happens inside this one step, then the command ends.
        stop();
    }
    QVariant result() const override { return {}; }

private:
    // The same exchange with a 1 ms sleep between looks at the queue, for comparison only.
    QList<unsigned> pollingRead(int count, int number, int offset)
    {
        iprEncoder.setId(number);
        iprEncoder.setOffset(offset);
        // A single value is requested as length 0.
        iprEncoder.setLength(count - 1);
        QByteArray request;
        iprEncoder.encode(request);
        // Emptying the queue before sending keeps a message left from an earlier exchange from
        // being taken as this reply.
        device->clearReceived();
        device->send(request);
        QElapsedTimer clock;
        clock.start();
        sysex::IPSDecoder decoder;
        // Each message is decoded against the request. One the decoder rejects with msg_error is
        // dropped, and the loop keeps looking until replyTimeoutMs has passed.
        decoder.setRequest(request);
        for (;;) {
            const QByteArray msg = device->takeReceived();
            if (!msg.isEmpty()) {
                try {
                    decoder.decode(msg);
                    QList<unsigned> values;
                    for (int v : decoder.values())
                        values << unsigned(v);
                    return values;
                } catch (const sysex::msg_error &) {
                }
            }
            // A timeout returns an empty list, which step counts as a failure.
            if (clock.elapsed() > replyTimeoutMs)
                return {};
            // This sleep is the cost under test: a reply can sit in the queue for up to about 1 ms
            // before it is taken.
            QThread::msleep(1);
        }
    }

    const int reads;
    const bool polling;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // An empty list gives 0, which the ratio printed by main checks for.
    return v.empty() ? 0 : v[v.size() / 2];
}

double processCpuMs()
{
    // CPU time used by every thread of this process, not just this one, converted to milliseconds.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

std::vector<double> timeReads(comm::KeyboardCommunicator &communicator, int reads, bool polling, int *failures)
{
    // The raw pointer stays in use to connect the signal and, after the run, to read micros and
    // failures.
    auto *raw = new ReadLoopCommand(communicator.handler(), reads, polling);
    auto command = comm::KeyboardCommunicator::share(raw);
    std::atomic<bool> done{false};
    // With a direct connection the lambda runs in whatever thread emits finished. The flag is then
    // set without this thread's event loop, which the sleep loop below never runs.
    QObject::connect(raw, qOverload<QVariant>(&comm::AbstractCommand::finished), raw, [&] { done = true; },
                     Qt::DirectConnection);
    communicator.queueCommand(command, comm::KeyboardCommunicator::QueryPriority);
    while (!done)
        QThread::msleep(1);
    *failures = raw->failures;
    return raw->micros;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Both arguments are clamped to at least 1. The defaults are 2000 reads and 3 seconds of
    // idling.
    const int reads = argc > 1 ? std::max(1, atoi(argv[1])) : 2000;
    const int idleSeconds = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    // The virtual backend is chosen before the simulated keyboard and the communicator are
    // created, so both go through it.
    midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
    auto keyboard = sim::VirtualKeyboard::create(QStringLiteral("Ferro-B1"));
    comm::KeyboardCommunicator communicator;
    if (!keyboard || !communicator.isConnected()) {
        std::fprintf(stderr, "bench_paramread: the simulated keyboard was not found\n");
        return 1;
    }

    int waitFailures = 0, pollFailures = 0;
    // Warm-up, then the two variants.
    timeReads(communicator, 50, false, &waitFailures);
    const double waitMedian = median(timeReads(communicator, reads, false, &waitFailures));
    const double pollMedian = median(timeReads(communicator, reads, true, &pollFailures));

    const double cpuBefore = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    // This thread uses no CPU while asleep, so cpuIdle is what the communicator and the simulator
    // spend while idle.
    QThread::sleep(unsigned(idleSeconds));
    const double cpuIdle = processCpuMs() - cpuBefore;
    const double wallMs = double(wall.elapsed());

    std::printf("parameter read, waiting on the input queue: median %.1f us over %d reads (%d failed)\n", waitMedian,
                reads, waitFailures);
    std::printf("parameter read, 1 ms polling:               median %.1f us over %d reads (%d failed)\n", pollMedian,
                reads, pollFailures);
    std::printf("polling / waiting ratio: %.1f\n", waitMedian > 0 ? pollMedian / waitMedian : 0.0);
    // wallMs is at least about 1000 here, because idleSeconds is at least 1, so the percentage
    // never divides by zero.
    std::printf("idle: %.1f ms CPU over %.0f ms (%.2f %% of one core), idle sleep %d ms\n", cpuIdle, wallMs,
                100.0 * cpuIdle / wallMs, etc::Timing::current().idleSleepMs.load());
    return 0;
}
