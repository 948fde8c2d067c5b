// Entry point of the window program.
#include "app/LeftoverFiles.h"
#include "app/MultipleRunDetector.h"
#include "app/ProgramInfo.h"
#include "app/Resources.h"
#include "app/Translation.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

namespace {
void showAlreadyRunning()
{
    QMessageBox box(QMessageBox::Warning, QObject::tr("ORVEN Vault Keeper Error"),
                    QObject::tr("Already Running"), QMessageBox::Ok);
    // Test hook: a copy started by the tests has no one to press OK, so the box reports what it
    // shows and closes itself. Nothing else reads this variable.
    if (qEnvironmentVariableIsSet("VK_TEST_AUTOCLOSE_BOX")) {
        QTimer::singleShot(0, &box, [&box] {
            QTextStream(stdout) << box.windowTitle() << '\n' << box.text() << '\n';
            box.done(QMessageBox::Ok);
        });
    }
    box.exec();
}
}

int main(int argc, char *argv[])
{
    const QString help = QStringLiteral(
        "The window of ORVEN Vault Keeper for Ferro: it finds the keyboard among the ALSA MIDI ports and\n"
        "moves its user data to and from the computer.\n\n"
        "Options:\n"
        "  -h, --help  Show this help.\n"
        "  --version   Show the version.\n\n"
        "Qt's own options (-platform, -style, ...) are accepted as well.\n");
    if (qel::vkpr::etc::ProgramInfo::answered(argc, argv, QStringLiteral("vaultkeeper"), help))
        return 0;
    QCoreApplication::addLibraryPath(QStringLiteral("./"));
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orven.VaultKeeperFerro"));
    qel::vkpr::etc::initResources();
    qel::vkpr::etc::Translation::install();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/appicon.png")));
    qRegisterMetaType<QVariant>("QVariant");
    qel::vkpr::gui::MessageDialog::instance();

    // Held until main returns, so the lock stays taken for the whole run.
    const qel::vkpr::etc::MultipleRunDetector detector;
    if (detector.isAlreadyRunning()) {
        showAlreadyRunning();
        return -1;
    }

    qel::vkpr::etc::LeftoverFiles::remove();
    qel::vkpr::gui::MainWindow window;
    window.show();
    return app.exec();
}
