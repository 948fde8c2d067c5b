// The main window's tab widget: greys out the other pages while a long command runs.
#pragma once

#include <QTabWidget>

namespace qel::vkpr::gui {

class MainTabWidget : public QTabWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(MainTabWidget)

public:
    explicit MainTabWidget(QWidget *parent = nullptr);

public slots:
    void disableTabWithoutCurrent();
    void enableAllTab();
};

}
