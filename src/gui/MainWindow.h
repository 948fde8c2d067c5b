// The program's main window.
#pragma once

#include <QMainWindow>

class QTabWidget;

namespace qel::vkpr::gui {

class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(MainWindow)
public:
    explicit MainWindow(QWidget *parent = nullptr);

private:
    QTabWidget *tabWidget = nullptr;
};

}
