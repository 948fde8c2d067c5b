// How long the window's event loop stands still while it looks for the keyboard behind silent ports:
// the longest gap between the ticks of a 1 ms timer, during the search at start-up and during one
// started by Reload. The probe time limit is the real one; settings go to a temporary folder.
// Usage: bench_searchwindow [silent-pairs [picture-dir]]   (default 4; with a folder, pictures of the
// window while it searches and after no keyboard answered go there)
#include "app/Timing.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"
#include "midi/backend/MidiBackend.h"
#include "midi/backend/VirtualPeer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace qel::vkpr;

namespace {

struct Gaps
{
    double longestMs = 0;
    double searchMs = 0;
};

// Runs the event loop until the window's search has ended, timing the gaps between timer ticks.
Gaps watchSearch(const gui::MainWindow &window)
{
    Gaps gaps;
    QElapsedTimer clock, search;
    clock.start();
    search.start();
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QEventLoop loop;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        gaps.longestMs = std::max(gaps.longestMs, clock.nsecsElapsed() / 1e6);
        clock.restart();
        if (!window.isSearchingForKeyboard())
            loop.quit();
    });
    ticker.start(1);
    loop.exec();
    gaps.searchMs = search.nsecsElapsed() / 1e6;
    return gaps;
}

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path());
    QApplication app(argc, argv);
    gui::MessageDialog::instance();
    const int silentPairs = argc > 1 ? std::max(1, atoi(argv[1])) : 4;
    etc::Timing::current().reset();
    midi::MidiBackend::setCurrent(midi::MidiBackend::create(QStringLiteral("virtual")));
    QList<std::shared_ptr<midi::VirtualPeer>> peers;
    for (int i = 0; i < silentPairs; ++i)
        peers << midi::VirtualPeer::silent(QStringLiteral("Interface port %1").arg(i + 1));

    QElapsedTimer construction;
    construction.start();
    gui::MainWindow window;
    window.show();
    const double constructionMs = construction.nsecsElapsed() / 1e6;
    const QString pictures = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!pictures.isEmpty())
        QTimer::singleShot(300, &window, [&] { window.grab().save(QDir(pictures).filePath(QStringLiteral("searching.png"))); });
    const Gaps start = watchSearch(window);
    if (!pictures.isEmpty())
        window.grab().save(QDir(pictures).filePath(QStringLiteral("no-keyboard.png")));
    window.findChild<QPushButton *>(QStringLiteral("transferReloadButton"))->click();
    const Gaps reload = watchSearch(window);

    std::printf("%d silent port pairs, probe limit %d ms; before, the loop stood still for the whole search\n",
                silentPairs, etc::Timing::current().probeMs.load());
    std::printf("window construction (before the loop runs): %8.1f ms\n", constructionMs);
    std::printf("search at start:   %8.1f ms, longest gap between 1 ms ticks %6.1f ms\n", start.searchMs, start.longestMs);
    std::printf("search by Reload:  %8.1f ms, longest gap between 1 ms ticks %6.1f ms\n", reload.searchMs, reload.longestMs);
    return 0;
}
