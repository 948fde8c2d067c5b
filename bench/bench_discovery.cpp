// Time to find the keyboard on the virtual bus: alone, behind pairs that never answer, and the whole
// search when no keyboard is there. The probe time limit is the real one.
// Usage: bench_discovery [runs]   (default 3)
#include "app/DeviceNotifyRegister.h"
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

enum class Keyboard { None, WithUsbIds, WithoutUsbIds };

// Median time of openKeyboardPorts() with `silentPairs` silent pairs ahead of the keyboard in port order.
double medianMs(int runs, int silentPairs, Keyboard keyboard)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        VirtualBus::instance().clear();
        QList<std::shared_ptr<VirtualPeer>> peers;
        for (int i = 0; i < silentPairs; ++i)
            peers << VirtualPeer::silent(QStringLiteral("Silent %1").arg(i));
        if (keyboard != Keyboard::None) {
            peers << VirtualPeer::keyboard(QStringLiteral("Keyboard"));
            if (keyboard == Keyboard::WithUsbIds)
                peers.last()->portPair()->setUsbDevice(
                    QStringLiteral("usb#%1#/devices/usb1/1-1").arg(QLatin1String(etc::DeviceNotifyRegister::keyboardDevicePattern)));
        }
        DeviceHandler handler;
        QElapsedTimer timer;
        timer.start();
        const bool found = handler.openKeyboardPorts();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (found != (keyboard != Keyboard::None) || (found && handler.inputInfo().name() != QLatin1String("Keyboard"))) {
            std::fprintf(stderr, "bench_discovery: wrong outcome\n");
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
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    MidiBackend::setCurrent(std::make_shared<VirtualBackend>());
    const int probeMs = etc::Timing::current().probeMs;
    const int silent = 3;

    // Before: every output asked with every input in turn, so (n + 1)^2 - 1 questions timed out
    // behind n silent pairs (measured on the same bus: 0.08 ms alone, 7.5 s behind three).
    std::printf("probe limit %d ms, median of %d runs; 'before' = one question per output x input pair\n", probeMs, runs);
    std::printf("%-48s %10s %12s\n", "", "now", "before");
    std::printf("%-48s %8.2f ms %9.2f ms\n", "keyboard alone", medianMs(runs, 0, Keyboard::WithUsbIds), 0.08);
    std::printf("%-48s %8.2f ms %9.0f ms\n", "behind 3 silent pairs (keyboard's USB ids)",
                medianMs(runs, silent, Keyboard::WithUsbIds), 7500.0);
    // Without the ids (a keyboard behind a DIN interface, say) each silent output costs one limit, and
    // the answer is asked for once more because it followed a silent output.
    std::printf("%-48s %8.2f ms %9.0f ms\n", "behind 3 silent pairs (no USB ids)",
                medianMs(runs, silent, Keyboard::WithoutUsbIds), 7500.0);
    std::printf("%-48s %8.2f ms %9.0f ms   (4 outputs x %d ms)\n", "no keyboard, 4 silent pairs",
                medianMs(runs, silent + 1, Keyboard::None), 16.0 * probeMs, probeMs);
    return 0;
}
