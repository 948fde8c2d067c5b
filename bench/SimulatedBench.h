// What the transfer benchmarks share: a simulated keyboard on the virtual bus with the program
// connected to it and the keyboard identified, the process's CPU time, and medians.
#pragma once

#include "VirtualKeyboard.h"
#include "app/Timing.h"
#include "comm/KeyboardCommunicator.h"
#include "data/KeyboardInfo.h"
#include "midi/backend/MidiBackend.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace benchsupport {

// CPU time of the whole process (program, bus and simulator together), in seconds.
inline double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The keyboard `model` plugged into the virtual bus, with the real time limits; ready() says
// whether the program found and identified it (`bench` names the benchmark in the message if not).
class SimulatedBench
{
public:
    SimulatedBench(const QString &model, const char *bench)
    {
        qel::vkpr::etc::Timing::current().reset();
        qel::vkpr::midi::MidiBackend::setCurrent(qel::vkpr::midi::MidiBackend::create(QStringLiteral("virtual")));
        keyboard = qel::vkpr::sim::VirtualKeyboard::create(model);
        comm = std::make_unique<qel::vkpr::comm::KeyboardCommunicator>();
        if (!keyboard || !comm->isConnected()) {
            std::fprintf(stderr, "%s: the simulated keyboard is not reachable\n", bench);
            return;
        }
        qel::vkpr::data::KeyboardInfo::selectIdentifiedKeyboard(comm->requestIdentifierForVaultKeeper(),
                                                                comm->requestModelName());
        found = true;
    }

    bool ready() const { return found; }
    qel::vkpr::comm::KeyboardCommunicator &communicator() { return *comm; }
    qel::vkpr::sim::VirtualKeyboard &simulated() { return *keyboard; }

private:
    std::unique_ptr<qel::vkpr::sim::VirtualKeyboard> keyboard;
    std::unique_ptr<qel::vkpr::comm::KeyboardCommunicator> comm;
    bool found = false;
};

}
