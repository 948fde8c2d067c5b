#include "gui/MainWindow.h"

#include <QLabel>
#include <QTabWidget>

namespace qel::vkpr::gui {

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(tr("ORVEN Vault Keeper for Ferro") + QStringLiteral(" <Disconnected>"));
    tabWidget = new QTabWidget(this);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->addTab(new QWidget(tabWidget), tr("Transfer"));
    tabWidget->addTab(new QWidget(tabWidget), tr("Preference"));
    setCentralWidget(tabWidget);
    resize(800, 600);
}

}
