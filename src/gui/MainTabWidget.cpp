// The main window's tab widget: greys out the other pages while a long command runs.
#include "gui/MainTabWidget.h"

namespace qel::vkpr::gui {

MainTabWidget::MainTabWidget(QWidget *parent)
    : QTabWidget(parent)
{
}

void MainTabWidget::rememberPages()
{
    pages.clear();
    for (int i = 0; i < count(); ++i)
        pages.append({widget(i), tabText(i)});
}

void MainTabWidget::setPageOffered(QWidget *page, bool offered)
{
    const int index = indexOf(page);
    if (!offered) {
        if (index >= 0)
            removeTab(index);
        return;
    }
    if (index >= 0)
        return;
    // Its place: after every remembered page before it that is shown now.
    int position = 0;
    for (const Page &known : qAsConst(pages)) {
        if (known.widget == page) {
            insertTab(position, page, known.text);
            setTabEnabled(position, !busy);
            return;
        }
        if (known.widget && indexOf(known.widget) >= 0)
            ++position;
    }
}

void MainTabWidget::disableTabWithoutCurrent()
{
    busy = true;
    for (int i = 0; i < count(); ++i) {
        if (i != currentIndex())
            setTabEnabled(i, false);
    }
}

void MainTabWidget::enableAllTab()
{
    busy = false;
    for (int i = 0; i < count(); ++i)
        setTabEnabled(i, true);
}

}
