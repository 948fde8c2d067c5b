// The main window's tab widget: greys out the other pages while a long command runs.
#include "gui/MainTabWidget.h"

namespace qel::vkpr::gui {

MainTabWidget::MainTabWidget(QWidget *parent)
    : QTabWidget(parent)
{
}

void MainTabWidget::disableTabWithoutCurrent()
{
    for (int i = 0; i < count(); ++i) {
        if (i != currentIndex())
            setTabEnabled(i, false);
    }
}

void MainTabWidget::enableAllTab()
{
    for (int i = 0; i < count(); ++i)
        setTabEnabled(i, true);
}

}
