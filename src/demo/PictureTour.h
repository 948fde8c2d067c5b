// "--screenshots DIR" of the demo: walks the window through its pages and saves the pictures the
// documentation shows, named after what they show (not their translated titles), then quits.
#pragma once

#include <QDir>

namespace qel::vkpr::gui {
class MainWindow;
}

namespace qel::vkpr::demo {

class PictureTour
{
public:
    PictureTour(gui::MainWindow &window, const QDir &target);

    // Every picture, one after the other; returns once the last is saved.
    void run();

private:
    void pages();
    void menus();
    void history();
    void midiLog();
    void save(const QString &name);

    gui::MainWindow &window;
    QDir target;
};

}
