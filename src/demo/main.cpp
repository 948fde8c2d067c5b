// Entry point of the demo: the window against a simulated keyboard whose memory persists.
#include "DemoCard.h"
#include "DemoKeyboard.h"
#include "PictureTour.h"
#include "app/LeftoverFiles.h"
#include "app/ProgramInfo.h"
#include "app/Resources.h"
#include "app/Translation.h"
#include "app/Settings.h"
#include "gui/MainWindow.h"
#include "gui/MessageDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLockFile>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

using namespace qel::vkpr;

int main(int argc, char *argv[])
{
    const QString help = QStringLiteral(
        "The window of ORVEN Vault Keeper for Ferro on a simulated keyboard, for trying the program\n"
        "without hardware. The keyboard's memory, settings and files persist in the user's data folder.\n\n"
        "Options:\n"
        "  --screenshots DIR  Save a picture of each page, of each menu, of the status bar after a send, of the\n"
        "                     History tab and of the MIDI log into DIR, then quit.\n"
        "  -h, --help         Show this help.\n"
        "  --version          Show the version.\n");
    if (etc::ProgramInfo::answered(argc, argv, QStringLiteral("vaultkeeper-demo"), help))
        return 0;
    QCoreApplication::addLibraryPath(QStringLiteral("./"));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vaultkeeper-demo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orven.VaultKeeperFerro.Demo"));
    etc::initResources();
    etc::Translation::install();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/appicon.png")));
    qRegisterMetaType<QVariant>("QVariant");
    gui::MessageDialog::instance();

    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    // Two demos would write the same simulated memory.
    QLockFile lock(QDir(folder).filePath(QStringLiteral("demo.lock")));
    if (!lock.tryLock(0)) {
        QMessageBox::warning(nullptr, gui::MessageDialog::errorTitle(), gui::MessageDialog::text(gui::MessageDialog::AlreadyRunning));
        return -1;
    }

    // The demo keeps its settings and user data next to its keyboard, away from the real program's.
    const QString settingsFolder = QDir(folder).filePath(QStringLiteral("settings"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder);
    etc::Settings *settings = etc::Settings::instance();
    if (!QFileInfo::exists(settings->fileName())) {
        settings->mainDataDirectory = QDir(folder).filePath(QStringLiteral("UserData"));
        settings->waveDataDirectory = QDir(folder).filePath(QStringLiteral("WaveData"));
        settings->save();
        demo::DemoKeyboard::fillUserDataFolder(settings->mainDataDirectory);
    }

    etc::LeftoverFiles::remove();

    // The demo is the tour of the program: every page is offered (the Preference switch can withdraw them).
    settings->showAllPages = true;
    // A stand-in SD card for the Audio page, unless the user has chosen a real one.
    if (settings->sdCardDirectory.isEmpty()) {
        settings->sdCardDirectory = QDir(folder).filePath(QStringLiteral("SdCard"));
        settings->save();
    }
    demo::DemoCard::fill(settings->sdCardDirectory == QDir(folder).filePath(QStringLiteral("SdCard"))
                             ? settings->sdCardDirectory
                             : QString(),
                         settings->waveDataDirectory);

    demo::DemoKeyboard keyboard(folder);
    if (!keyboard.error().isEmpty())
        gui::MessageDialog::request(gui::MessageDialog::FileReadError, keyboard.error());

    gui::MainWindow window;
    window.show();

    // "--screenshots DIR": saves a picture of each page into DIR and quits (for the documentation).
    const QStringList arguments = QCoreApplication::arguments();
    const int option = arguments.indexOf(QStringLiteral("--screenshots"));
    if (option > 0 && option + 1 < arguments.size()) {
        const QDir target(arguments.at(option + 1));
        QTimer::singleShot(1000, &window, [&window, target] {
            demo::PictureTour(window, target).run();
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
