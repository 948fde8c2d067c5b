// Entry point of the demo: the window against a simulated keyboard whose memory persists.
#include "DemoCard.h"
#include "DemoKeyboard.h"
#include "app/ProgramInfo.h"
#include "app/Resources.h"
#include "app/Translation.h"
#include "data/RhythmDataCategory.h"
#include "app/Settings.h"
#include "comm/AbstractCommand.h"
#include "comm/ExpectedArea.h"
#include "comm/KeyboardCommunicator.h"
#include "data/KeyboardInfo.h"
#include "gui/KeyboardTreeView.h"
#include "gui/MainWindow.h"
#include "gui/LocalTreeView.h"
#include "gui/MessageDialog.h"
#include "gui/MainTabWidget.h"
#include "gui/MidiLogModel.h"
#include "gui/MidiLogPanel.h"
#include "gui/PackageEditPage.h"
#include "gui/PackageTransferPage.h"
#include "gui/PcTreeView.h"
#include "gui/VaultPage.h"
#include "midi/sysex/MessageType.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QRegularExpression>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QIcon>
#include <QLockFile>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QAction>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTableView>
#include <QTimer>

using namespace qel::vkpr;

namespace {

// For the pictures: the sample package open on the Package Edit page and chosen on the Package
// Transfer page.
void showSamplePackage(QWidget *page, const QString &path)
{
    if (auto *edit = qobject_cast<gui::PackageEditPage *>(page)) {
        edit->openPackage(path);
        edit->setCategory(data::RhythmDataCategory::instance());
    } else if (auto *transfer = qobject_cast<gui::PackageTransferPage *>(page)) {
        QAbstractItemView *files = transfer->packageFileView();
        const QModelIndexList found = files->model()->match(files->model()->index(0, 0), gui::LocalTreeView::PathRole,
                                                            QFileInfo(path).fileName(), 1, Qt::MatchEndsWith);
        if (!found.isEmpty())
            files->setCurrentIndex(found.first());
    }
}

void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The Vault page with a snapshot of the demo keyboard opened, and its differences from the
// keyboard after a sample rhythm went to the first empty rhythm area.
void showSnapshot(QWidget *page)
{
    auto *vault = qobject_cast<gui::VaultPage *>(page);
    if (!vault || !vault->takeSnapshotAction()->isEnabled())
        return;
    const auto waitFor = [](auto *sender, auto signal) {
        QEventLoop loop;
        QObject::connect(sender, signal, &loop, [&loop] { loop.quit(); });
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        return loop.exec();
    };
    vault->takeSnapshotAction()->trigger();
    waitFor(vault, &gui::VaultPage::snapshotFinished);
    settle(800);  // the progress panel hides

    gui::KeyboardTreeView *pane = vault->keyboardView();
    pane->reload(data::RhythmDataCategory::instance());
    const QString sample = QDir(etc::Settings::instance()->mainDataDirectory).filePath(QStringLiteral("Sample Rhythm 02.AC7"));
    int empty = -1;
    for (int row = 0; row < 12 && empty < 0 && QFileInfo::exists(sample); ++row) {
        for (int wait = 0; wait < 100 && pane->rowText(row) == QLatin1String(gui::KeyboardTreeView::loadingText); ++wait)
            settle(50);
        if (pane->rowText(row).isEmpty())
            empty = row;
    }
    if (empty >= 0) {
        pane->sendFiles(empty, {sample});
        waitFor(pane, &gui::KeyboardTreeView::commandFinished);
        settle(800);
    }
    vault->snapshotList()->clearSelection();
    if (vault->snapshotList()->topLevelItemCount() > 0)
        vault->snapshotList()->topLevelItem(0)->setSelected(true);
    if (empty >= 0) {
        vault->compareAction()->trigger();
        waitFor(vault, &gui::VaultPage::snapshotFinished);
        settle(800);
        vault->snapshotList()->clearSelection();
        vault->snapshotList()->topLevelItem(vault->snapshotList()->topLevelItemCount() - 1)->setSelected(true);
    }
}
}

int main(int argc, char *argv[])
{
    const QString help = QStringLiteral(
        "The window of ORVEN Vault Keeper for Ferro on a simulated keyboard, for trying the program\n"
        "without hardware. The keyboard's memory, settings and files persist in the user's data folder.\n\n"
        "Options:\n"
        "  --screenshots DIR  Save a picture of each page, of the History tab and of the MIDI log into DIR, then quit.\n"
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
            QTabWidget *tabs = window.findChild<QTabWidget *>(QStringLiteral("tabWidgetMain"));
            // The Transfer page with a category both panes list.
            if (auto *categories = window.findChild<QComboBox *>(QStringLiteral("comboBoxNormal")))
                categories->setCurrentIndex(qMax(0, categories->findText(data::RhythmDataCategory::instance()->translatedName())));
            const QString samplePackage = QDir(etc::Settings::instance()->mainDataDirectory)
                                              .filePath(QLatin1String(demo::DemoKeyboard::SamplePackage));
            for (int i = 0; tabs && i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                settle(500);  // lets the page's panes load what they show
                showSnapshot(tabs->widget(i));
                if (QFileInfo::exists(samplePackage)) {
                    showSamplePackage(tabs->widget(i), samplePackage);
                    settle(200);
                }
                // "tabPackageEdit" -> package-edit.png: named after the page, not its (translated) title
                QString name = tabs->widget(i)->objectName().mid(3);
                name.replace(QRegularExpression(QStringLiteral("(.)([A-Z])")), QStringLiteral("\\1-\\2"));
                name = name.toLower();
                window.grab().save(target.filePath(name + QStringLiteral(".png")));
            }
            // The Transfer page once more, its computer pane on what sends and deletes kept.
            if (auto *files = window.findChild<QTabWidget *>(QStringLiteral("tabWidgetPcFiles"))) {
                tabs->setCurrentIndex(0);
                files->setCurrentWidget(window.findChild<QWidget *>(QStringLiteral("tabPcHistory")));
                settle(500);
                window.grab().save(target.filePath(QStringLiteral("history.png")));
                files->setCurrentIndex(0);
            }
            // The MIDI log under the Transfer page, after the first rhythm was received.
            if (tabs)
                tabs->setCurrentIndex(0);
            window.resize(1000, 760);
            window.midiLogPanel()->show();
            QEventLoop received;
            const int firstRhythm = data::KeyboardInfo::currentProfile()->firstAreaIndex(data::RhythmDataCategory::instance());
            auto command = window.communicator()->registerBulkReceiveCommand(
                data::RhythmDataCategory::instance()->number(), firstRhythm, QString(), comm::ExpectedArea{});
            if (command)
                QObject::connect(command.data(), qOverload<QVariant>(&comm::AbstractCommand::finished), &received,
                                 [&received] { QTimer::singleShot(2000, &received, &QEventLoop::quit); });
            QTimer::singleShot(command ? 20000 : 500, &received, &QEventLoop::quit);
            received.exec();
            // Queued without a pane, the receive has no progress panel whose hiding would free the tabs.
            window.tabWidget()->enableAllTab();
            gui::MidiLogPanel *log = window.midiLogPanel();
            log->takeNewEntries();
            // From the request of the rhythm's data on.
            if (auto *view = log->findChild<QTableView *>(QStringLiteral("midiLogView"))) {
                for (int row = 0; row < log->model()->rowCount(); ++row) {
                    if (log->model()->entry(row).type == sysex::MessageType::HBR) {
                        view->scrollTo(log->model()->index(row, 0), QAbstractItemView::PositionAtTop);
                        break;
                    }
                }
            }
            window.grab().save(target.filePath(QStringLiteral("midi-log.png")));
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
