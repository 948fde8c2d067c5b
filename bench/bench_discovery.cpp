// Time to find the keyboard on the virtual bus, alone and behind pairs that never answer.
// Usage: bench_discovery [runs]   (default 5; the probe time limit is the real one)
#include "app/Timing.h"
#include "midi/DeviceHandler.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualBackend.h"
#include "midi/backend/VirtualBus.h"
#include "midi/backend/VirtualPeer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace qel::vkpr;
using namespace qel::vkpr::midi;

namespace {

double medianMs(int runs, int silentPairs)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        VirtualBus::instance().clear();
        QList<std::shared_ptr<VirtualPeer>> peers;
        for (int i = 0; i < silentPairs; ++i)
            peers << VirtualPeer::silent(QStringLiteral("Silent %1").arg(i));
        peers << VirtualPeer::keyboard(QStringLiteral("Keyboard"));
        DeviceHandler handler;
        QElapsedTimer timer;
        timer.start();
        const bool found = handler.openKeyboardPorts();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!found || handler.inputInfo().name() != QLatin1String("Keyboard")) {
            std::fprintf(stderr, "keyboard not found\n");
            std::exit(1);
        }
        handler.close();
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    MidiBackend::setCurrent(std::make_shared<VirtualBackend>());
    const int probeMs = etc::Timing::current().probeMs;

    const double alone = medianMs(runs, 0);
    // Behind n silent pairs the keyboard's output comes last and its input last too:
    // (n + 1) * (n + 1) pairs are asked, all but the last one time out.
    const int silent = 3;
    const int timeouts = (silent + 1) * (silent + 1) - 1;
    const double behind = medianMs(runs, silent);
    std::printf("probe limit %d ms, median of %d runs\n", probeMs, runs);
    std::printf("keyboard alone:               %9.2f ms\n", alone);
    std::printf("behind %d silent pairs:        %9.2f ms (%d time-outs = %d ms; overhead %.2f ms per question)\n",
                silent, behind, timeouts, timeouts * probeMs, (behind - timeouts * probeMs) / (timeouts + 1));
    return 0;
}
