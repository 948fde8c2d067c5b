// Time to find the keyboard on the virtual bus: alone, behind pairs that never answer (with and
// without the keyboard's USB ids), and the whole search when no keyboard is there. The probe time
// limit is the real one; the questions column counts what all devices received.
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

struct Figure
{
    double ms = 0;
    int questions = 0;
};

// Median time of openKeyboardPorts() with `silentPairs` silent pairs ahead of the keyboard in port order.
Figure median(int runs, int silentPairs, Keyboard keyboard)
{
    std::vector<double> times;
    int questions = 0;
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
        VirtualBus::instance().waitUntilIdle(5000);
        questions = 0;
        for (const auto &peer : peers)
            questions += peer->receivedCount();
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], questions};
}

void print(const char *what, const Figure &figure)
{
    std::printf("%-46s %9.2f ms %6d\n", what, figure.ms, figure.questions);
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    MidiBackend::setCurrent(std::make_shared<VirtualBackend>());
    const int probeMs = etc::Timing::current().probeMs;
    const int silent = 3;

    std::printf("probe limit %d ms, median of %d runs\n", probeMs, runs);
    std::printf("%-46s %12s %6s\n", "", "time", "questions");
    print("keyboard alone (keyboard's USB ids)", median(runs, 0, Keyboard::WithUsbIds));
    print("keyboard alone (no USB ids)", median(runs, 0, Keyboard::WithoutUsbIds));
    print("behind 3 silent pairs (keyboard's USB ids)", median(runs, silent, Keyboard::WithUsbIds));
    print("behind 3 silent pairs (no USB ids)", median(runs, silent, Keyboard::WithoutUsbIds));
    print("no keyboard, 3 silent pairs", median(runs, silent, Keyboard::None));
    return 0;
}
