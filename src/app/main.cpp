// Entry point of the window program.
#include "app/Resources.h"
#include "gui/MainWindow.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QCoreApplication::addLibraryPath(QStringLiteral("./"));
    QApplication app(argc, argv);
    qel::vkpr::etc::initResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/appicon.png")));
    qRegisterMetaType<QVariant>("QVariant");

    qel::vkpr::gui::MainWindow window;
    window.show();
    return app.exec();
}
