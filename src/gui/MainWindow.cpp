// The program's only top-level window: connection state, pages, progress and the user's flows.
#include "gui/MainWindow.h"

#include "app/DiskUtil.h"
#include "app/KeyboardLock.h"
#include "app/Settings.h"
#include "comm/KeyboardCommunicator.h"
#include "file/HistoryFolder.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "data/ProfileDefaultInfo.h"
#include "gui/AudioPage.h"
#include "gui/AudioTreeView.h"
#include "gui/BackupPage.h"
#include "gui/LibraryPanel.h"
#include "file/Vault.h"
#include "gui/SnapshotExporter.h"
#include "gui/VaultPage.h"
#include "gui/CardAudioTreeView.h"
#include "gui/PcWaveTreeView.h"
#include "gui/SdCardDirectorySelector.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/DataReplaceUserConfirmChecker.h"
#include "gui/HistoryTreeView.h"
#include "gui/KeyboardConnection.h"
#include "gui/KeyboardPaneNotice.h"
#include "gui/KeyboardCopyMarks.h"
#include "gui/KeyboardTreeView.h"
#include "gui/PcTreeView.h"
#include "gui/MainMenuBar.h"
#include "gui/MessageDialog.h"
#include "gui/MidiLogPanel.h"
#include "gui/PackageEditPage.h"
#include "gui/PackageTransferPage.h"
#include "gui/StatusBar.h"
#include "gui/TransferActions.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCommonStyle>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStandardItemModel>

namespace qel::vkpr::gui {

namespace {
// Left untranslated on purpose. It is appended to the translated title and shown as-is in the
// keyboard name and page labels.
const char *const disconnectedText = "<Disconnected>";
}

// Order matters here. The MIDI log comes before the communicator. The communicator comes before
// the connection and every pane handed to it. wireActions creates the actions, menu bar and status
// bar that showConnected and setKeyboardSideEnabled use, so it runs before reconnect.
// rememberPages comes only after every page is built.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , deviceNotifyRegister(std::make_unique<etc::DeviceNotifyRegister>())
    , ui(std::make_unique<Ui::MainWindow>())
    , plainStyle(std::make_unique<QCommonStyle>())
{
    ui->setupUi(this);
    vaultPage = new VaultPage(ui->tabWidgetMain);
    vaultPage->setObjectName(QStringLiteral("tabVault"));
    // The Vault page is built in code rather than in the form, and placed right after the Transfer
    // tab.
    ui->tabWidgetMain->insertTab(ui->tabWidgetMain->indexOf(ui->tabTransfer) + 1, vaultPage, tr("Vault"));
    // Hidden from the start: a visible panel means a command is running, and the first reconnect
    // below must not wait for it.
    progressIndicator()->hide();
    // One checker is shared by both keyboard panes through setReplaceChecker. Its last selection
    // is cleared whenever the progress panel hides.
    checker = new DataReplaceUserConfirmChecker(this);
    // Before the communicator, so that the ports it opens are logged from the first message.
    midiLog = new MidiLogPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, midiLog);
    midiLog->setVisible(etc::Settings::instance()->midiLogShown);
    // The search runs on the communication thread; the window goes on meanwhile.
    keyboardCommunicator = new comm::KeyboardCommunicator(this, comm::KeyboardCommunicator::PortSearch::Deferred);
    connection = new KeyboardConnection(keyboardCommunicator, progressIndicator(), this);
    // The notice is parented to the Transfer keyboard pane. It follows search start from the
    // connection, search end from showConnected and showDisconnected, and category changes from
    // the combo box.
    keyboardNotice = new KeyboardPaneNotice(ui->keyboardTreeView);
    connect(connection, &KeyboardConnection::searchStarted, keyboardNotice, &KeyboardPaneNotice::searchStarted);
    connect(connection, &KeyboardConnection::connectedTo, this, &MainWindow::showConnected);
    connect(connection, &KeyboardConnection::disconnected, this, &MainWindow::showDisconnected);
    connect(ui->comboBoxNormal, &DataCategoryComboBox::categoryChanged, keyboardNotice,
            &KeyboardPaneNotice::categoryChanged);
    // Device plug and unplug notices go straight to the connection, which decides whether to
    // search again.
    connect(deviceNotifyRegister.get(), &etc::DeviceNotifyRegister::deviceChanged, connection,
            &KeyboardConnection::deviceChanged);
    wireActions();

    setAudioModeArrowMarkPos();
    setWindowTitle(connectedTitle());
    {
        // Building the pages is not a mode change yet; the mode signal goes out at the end.
        const QSignalBlocker blocker(ui->tabWidgetMain);
        ui->tabWidgetMain->setCurrentWidget(ui->tabTransfer);
    }

    connect(progressIndicator(), &CommandProgressIndicator::hided, checker,
            &DataReplaceUserConfirmChecker::clearLastSelected);

    etc::Settings *settings = etc::Settings::instance();
    // The folder is created if missing before anything lists or writes it.
    etc::ensureDirectory(settings->mainDataDirectory);
    mainDataDirectory = QDir(settings->mainDataDirectory);

    // The model name the keyboard reports comes with the search's answer.
    data::KeyboardInfo::selectStartProfile(settings->lastConnectedModel,
                                           settings->lastConnectedIdentifierForVaultKeeper);

    showProfile(data::KeyboardInfo::currentProfile());
    resize(settings->windowWidth, settings->windowHeight);
    // Starts the deferred search; the boolean result is not used here.
    reconnect(true);

    // Hidden again after reconnect, since the connection holds the panel and starting the search
    // may show it.
    progressIndicator()->hide();
    // setStyle does not take ownership, so the QCommonStyle stays alive in plainStyle for as long
    // as the bar uses it.
    ui->keyboardProgressBar->setStyle(plainStyle.get());

    wireSignals();
    wireVaultPage();
    wirePathEditors();
    showRevision();

    emit constructed();
    // With the panes now wired, this emits transferModeTransitioned for the Transfer page, and
    // that requests the first reload of its panes.
    emitModeTransitionedSignal(ui->tabWidgetMain->currentWidget());
    // Backup, package and audio pages stay built and wired; the Preference switch offers them.
    ui->tabWidgetMain->rememberPages();
    // The stored values are applied before the toggled and index-changed connections are made, so
    // loading them does not save them straight back. The same holds for resampling and restore
    // verification below.
    ui->checkBoxShowAllPages->setChecked(settings->showAllPages);
    showAllPages(settings->showAllPages);
    connect(ui->checkBoxShowAllPages, &QCheckBox::toggled, this, &MainWindow::setAllPagesShown);
    // Index 1 means high-quality resampling and index 0 the other choice; only that boolean is
    // stored.
    ui->comboBoxResampling->setCurrentIndex(settings->resamplingHighQuality ? 1 : 0);
    connect(ui->comboBoxResampling, qOverload<int>(&QComboBox::currentIndexChanged), this, [](int index) {
        etc::Settings *settings = etc::Settings::instance();
        settings->resamplingHighQuality = index == 1;
        settings->save();
    });
    wireHistoryPreference();
    ui->checkBoxVerifyRestore->setChecked(settings->verifyRestore);
    ui->tabBackup->setVerifyRestore(settings->verifyRestore);
    connect(ui->checkBoxVerifyRestore, &QCheckBox::toggled, this, [this](bool on) {
        etc::Settings *settings = etc::Settings::instance();
        settings->verifyRestore = on;
        settings->save();
        ui->tabBackup->setVerifyRestore(on);
    });
    ui->frame_12->hide();
    // showProfile and showDisconnectedNames still write to labelKeyboardName while it is hidden.
    ui->labelKeyboardName->hide();
    ui->trashLabel->hide();
}

void MainWindow::wireHistoryPreference()
{
    const etc::Settings *settings = etc::Settings::instance();
    ui->checkBoxKeepReplaced->setChecked(settings->keepReplaced);
    ui->spinBoxHistoryLimit->setValue(settings->historyLimitMB);
    ui->spinBoxHistoryLimit->setEnabled(settings->keepReplaced);
    // The history folder is rebuilt from the keep-replaced setting and given to the communicator.
    // The store lambda repeats this on every checkbox or spin box change, while the receipt vault
    // is set only here and on a data-folder change.
    keyboardCommunicator->setHistory(file::HistoryFolder::fromSettings(settings->keepReplaced));
    keyboardCommunicator->setReceiptVault(file::Vault::defaultRoot());
    const auto store = [this] {
        etc::Settings *settings = etc::Settings::instance();
        settings->keepReplaced = ui->checkBoxKeepReplaced->isChecked();
        settings->historyLimitMB = ui->spinBoxHistoryLimit->value();
        settings->save();
        ui->spinBoxHistoryLimit->setEnabled(settings->keepReplaced);
        keyboardCommunicator->setHistory(file::HistoryFolder::fromSettings(settings->keepReplaced));
    };
    connect(ui->checkBoxKeepReplaced, &QCheckBox::toggled, this, store);
    // The store lambda runs on every step of the spin box, saving all three values each time.
    connect(ui->spinBoxHistoryLimit, qOverload<int>(&QSpinBox::valueChanged), this, store);
}

MainWindow::~MainWindow()
{
    // Device notices are unregistered first. The size is saved only for a non-maximized window, so
    // a maximized session leaves the last normal size as it was.
    deviceNotifyRegister->unregister();
    if (!isMaximized()) {
        etc::Settings *settings = etc::Settings::instance();
        settings->windowWidth = geometry().width();
        settings->windowHeight = geometry().height();
        settings->save();
    }
}

CommandProgressIndicator *MainWindow::progressIndicator() const
{
    return ui->commandProgressIndicator;
}

MainTabWidget *MainWindow::tabWidget() const
{
    return ui->tabWidgetMain;
}

QString MainWindow::connectedTitle()
{
    return tr("ORVEN Vault Keeper for Ferro");
}

QString MainWindow::disconnectedTitle()
{
    // Gives, for example, the translated title followed by " <Disconnected>".
    return connectedTitle() + QLatin1Char(' ') + QLatin1String(disconnectedText);
}

// --- connection ------------------------------------------------------------------------------------

bool MainWindow::isKeyboardConnected() const
{
    return connection->isConnected();
}

bool MainWindow::isSearchingForKeyboard() const
{
    return connection->isSearching();
}

bool MainWindow::reconnect()
{
    return reconnect(true);
}

// Both overloads end in connection->reconnect(); the flag plays no part.
bool MainWindow::reconnect(bool)
{
    return connection->reconnect();
}

void MainWindow::challengeReconnect()
{
    connection->challengeReconnect();
}

void MainWindow::reconnectByReloadButton()
{
    // The reload buttons of three pages come here; a search starts only when no keyboard is
    // connected.
    connection->reconnectIfDisconnected();
}

void MainWindow::devicePluggedEvent()
{
    connection->devicePlugged();
}

void MainWindow::deviceUnpluggedEvent()
{
    connection->deviceUnplugged();
}

// Runs when the connection reports a keyboard. It ends the pane notice, shows the profile, enables
// every keyboard side and stores the model for the next start's selectStartProfile. It then
// refills the category list for this profile and updates the Vault page, title and status bar.
void MainWindow::showConnected(const data::KeyboardInfo *profile)
{
    keyboardNotice->searchFinished(true);
    showProfile(profile);
    setKeyboardSideEnabled(true);
    etc::Settings *settings = etc::Settings::instance();
    settings->lastConnectedModel = data::KeyboardInfo::currentModelName();
    settings->save();
    ui->comboBoxNormal->reloadList(profile);
    vaultPage->showKeyboard(profile);
    setWindowTitle(connectedTitle());
    statusBar->showKeyboard(data::KeyboardInfo::currentModelName(), data::KeyboardInfo::currentIdentifier());
}

void MainWindow::showDisconnected(bool inUse)
{
    keyboardNotice->searchFinished(false);
    setWindowTitle(disconnectedTitle());
    showDisconnectedNames();
    setKeyboardSideEnabled(false);
    clearKeyboardView();
    statusBar->showNoKeyboard();
    // The in-use text from showKeyboardInUse replaces the title and page texts that were just set
    // to the disconnected text.
    if (inUse)
        showKeyboardInUse();
}

void MainWindow::showDisconnectedNames()
{
    const QString text = QLatin1String(disconnectedText);
    ui->labelKeyboardName->setText(text);
    ui->tabBackup->showDisconnected(text);
    ui->tabPackageTransfer->showDisconnected(text);
}

void MainWindow::showKeyboardInUse()
{
    // Built from the list of keyboards that the communicator reports as in use.
    const QString text = etc::KeyboardLock::inUseText(keyboardCommunicator->keyboardsInUse());
    setWindowTitle(connectedTitle() + QStringLiteral(" - ") + text);
    ui->tabBackup->showDisconnected(text);
    ui->tabPackageTransfer->showDisconnected(text);
}

void MainWindow::setKeyboardSideEnabled(bool enabled)
{
    ui->widgetTransferKeyboard->setEnabled(enabled);
    ui->tabBackup->setKeyboardSideEnabled(enabled);
    vaultPage->setKeyboardSideEnabled(enabled);
    ui->tabPackageTransfer->setKeyboardSideEnabled(enabled);
    // The shared transfer actions follow the connection too, so menu items, buttons and keys are
    // disabled together with the panes.
    actions->setConnected(enabled);
}

void MainWindow::clearKeyboardView()
{
    // Without a keyboard the pane shows a single empty row and no memory bar.
    ui->keyboardTreeView->reload(ui->keyboardTreeView->category());
}

void MainWindow::showProfile(const data::KeyboardInfo *profile)
{
    // With a null profile the name comes from the current model. The image path is then empty,
    // which gives a null pixmap and the built-in keyboard image.
    const QString name = profile ? profile->modelName().trimmed() : data::KeyboardInfo::currentModelName().trimmed();
    ui->labelKeyboardName->setText(name);
    QPixmap small(profile ? profile->smallImage() : QString());
    if (small.isNull())
        small.load(QStringLiteral(":/images/keyboard.png"));
    ui->smallKeyboardIcon->setPixmap(small);
    ui->tabBackup->showKeyboard(profile);
    ui->tabPackageTransfer->showKeyboard(profile);
}

void MainWindow::applyTitle()
{
    setWindowTitle(isKeyboardConnected() ? connectedTitle() : disconnectedTitle());
}

void MainWindow::showRevision()
{
    QString revision;
    QFile file(QStringLiteral(":/revision.txt"));
    // Only the first line of the resource counts. If the file is missing, the label shows an empty
    // revision after "Revision : ".
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
        revision = QString::fromUtf8(file.readLine()).trimmed();
    ui->revisionLabel->setText(tr("Revision : %1").arg(revision));
}

// --- errors and settings -------------------------------------------------------------------------------

void MainWindow::showError(comm::CommandErrorCode::T code, const QString &newError)
{
    // Maps the command error to a dialog message, and codes that map to NoMessage show nothing.
    // The error text is passed as detail only for codes that passesDetail accepts; otherwise an
    // empty QVariant is passed.
    const int message = MessageDialog::codeForCommandError(code);
    if (message == MessageDialog::NoMessage)
        return;
    MessageDialog::request(message, MessageDialog::passesDetail(code) ? QVariant(newError) : QVariant());
}

void MainWindow::sdCardDirectoryChanged(const QDir &dir)
{
    etc::Settings *settings = etc::Settings::instance();
    settings->sdCardDirectory = dir.absolutePath();
    settings->save();
}

void MainWindow::setMainDataDirectory(const QString &path)
{
    // The change counts only when Settings accepts it. Only then are history, the receipt vault
    // and the three file lists redirected to the new folder.
    if (etc::Settings::instance()->changeDirectory(etc::Settings::Directory::MainData, path)) {
        mainDataDirectory = QDir(path);
        // History lives in the data folder: a new folder has its own.
        keyboardCommunicator->setHistory(file::HistoryFolder::fromSettings(etc::Settings::instance()->keepReplaced));
        keyboardCommunicator->setReceiptVault(file::Vault::defaultRoot());
        ui->historyTreeView->reload();
        ui->pcTreeView->reload();
        ui->tabBackup->reloadFiles();
    }
}

void MainWindow::setWaveDataDirectory(const QString &path)
{
    etc::Settings::instance()->changeDirectory(etc::Settings::Directory::WaveData, path);
}

// --- pages --------------------------------------------------------------------------------------------

void MainWindow::setAudioModeArrowMarkPos()
{
    ui->tabAudio->setArrowMarkPos();
}

void MainWindow::on_aboutQtButton_clicked()
{
    QApplication::aboutQt();
}

void MainWindow::on_tabWidgetMain_currentChanged(int index)
{
    // widget(index) is null when the index is -1, which happens when no tab is left. No page then
    // matches and only the focus moves.
    emitModeTransitionedSignal(ui->tabWidgetMain->widget(index));
}

// Emits at most one signal. Pages not listed here, such as the Vault page, emit nothing, and the
// Vault page reloads through its own currentChanged connection in wireVaultPage.
void MainWindow::emitModeTransitionedSignal(QWidget *page)
{
    ui->tabWidgetMain->setFocus();
    if (page == ui->tabTransfer)
        emit transferModeTransitioned();
    else if (page == ui->tabBackup)
        emit backupModeTransitioned();
    else if (page == ui->tabPackageEdit)
        emit packageEditModeTransitioned();
    else if (page == ui->tabPackageTransfer)
        emit packageTransferModeTransitioned();
    else if (page == ui->tabAudio)
        emit audioModeTransitioned();
    else if (page == ui->tabPreference)
        emit preferenceModeTransitioned();
}

void MainWindow::setAllPagesShown(bool shown)
{
    etc::Settings *settings = etc::Settings::instance();
    settings->showAllPages = shown;
    settings->save();
    showAllPages(shown);
}

// Only the backup, package and audio pages are switched. Transfer, Vault and Preference always
// stay offered. Unlike setAllPagesShown, this does not save the setting.
void MainWindow::showAllPages(bool shown)
{
    const QList<QWidget *> pages{ui->tabBackup, ui->tabPackageEdit, ui->tabPackageTransfer, ui->tabAudio};
    for (QWidget *page : pages)
        ui->tabWidgetMain->setPageOffered(page, shown);
}

void MainWindow::enableBackupMode()
{
    ui->tabBackup->setEnabled(true);
}

void MainWindow::disableBackupMode()
{
    ui->tabBackup->setEnabled(false);
}

void MainWindow::enablePackageTransferMode()
{
    ui->tabPackageTransfer->setEnabled(true);
}

void MainWindow::disablePackageTransferMode()
{
    ui->tabPackageTransfer->setEnabled(false);
}

void MainWindow::cardLoadSucceed()
{
    ui->tabAudio->cardLoadSucceed();
}

void MainWindow::cardLoadFailed()
{
    ui->tabAudio->cardLoadFailed();
}

void MainWindow::setNormalTextToKeyboardProgressBar()
{
    ui->keyboardProgressBar->setFormat(tr("%p% used"));
}

// An empty bar with range 0 to 1 and value 0 shows only "<Error>". The OK path changes only the
// format back, and the real maximum and value arrive through the memory signals.
void MainWindow::setErrorTextToKeyoardProgressBar()
{
    ui->keyboardProgressBar->reset();
    ui->keyboardProgressBar->setFormat(tr("<Error>"));
    ui->keyboardProgressBar->setRange(0, 1);
    ui->keyboardProgressBar->setValue(0);
}

// --- wiring -------------------------------------------------------------------------------------------

void MainWindow::wireSignals()
{
    CommandProgressIndicator *panel = progressIndicator();
    MainTabWidget *tabs = ui->tabWidgetMain;

    // A heavy command greys every tab but the current one and disables the backup and package
    // transfer pages. Hiding the panel undoes all three.
    connect(keyboardCommunicator, &comm::KeyboardCommunicator::newHeavyCommandRegistered, tabs,
            &MainTabWidget::disableTabWithoutCurrent);
    connect(keyboardCommunicator, &comm::KeyboardCommunicator::newHeavyCommandRegistered, this,
            &MainWindow::disableBackupMode);
    connect(keyboardCommunicator, &comm::KeyboardCommunicator::newHeavyCommandRegistered, this,
            &MainWindow::disablePackageTransferMode);

    connect(panel, &CommandProgressIndicator::hided, tabs, &MainTabWidget::enableAllTab);
    connect(panel, &CommandProgressIndicator::hided, this, &MainWindow::enableBackupMode);
    connect(panel, &CommandProgressIndicator::hided, this, &MainWindow::enablePackageTransferMode);
    // The constructor already made this same connection. UniqueConnection makes this second
    // connect fail, so clearLastSelected runs once per hide.
    connect(panel, &CommandProgressIndicator::hided, checker, &DataReplaceUserConfirmChecker::clearLastSelected,
            Qt::UniqueConnection);

    for (ReloadButton *button : {ui->transferReloadButton, ui->tabBackup->reloadButton(), ui->tabPackageTransfer->reloadButton()})
        connect(button, &QPushButton::clicked, this, &MainWindow::reconnectByReloadButton);

    // Entering a page refreshes what it shows of the keyboard or the card.
    connect(this, &MainWindow::transferModeTransitioned, ui->transferReloadButton, &ReloadButton::request);
    connect(this, &MainWindow::backupModeTransitioned, ui->tabBackup->reloadButton(), &ReloadButton::request);
    // The package edit and audio pages use a plain click, while the other three pages go through
    // ReloadButton::request.
    connect(this, &MainWindow::packageEditModeTransitioned, ui->tabPackageEdit->reloadButton(), &QPushButton::click);
    connect(this, &MainWindow::packageTransferModeTransitioned, ui->tabPackageTransfer->reloadButton(),
            &ReloadButton::request);
    connect(this, &MainWindow::audioModeTransitioned, ui->tabAudio->reloadButton(), &QPushButton::click);
    connect(this, &MainWindow::audioModeTransitioned, this, &MainWindow::setAudioModeArrowMarkPos);

    wireTransferPanes(ui->pcTreeView, ui->keyboardTreeView);
    // Both backup buttons run one long command each: the panel shows no total bar for them.
    wireCommandIssuer(ui->tabBackup, false);
    // The backup page's file list is loaded only once its command issuer is wired.
    ui->tabBackup->reloadFiles();
    wireAudioPage();
    wirePackagePages();
}

// The keyboard actions (menu, buttons, context menus, keys), the menu bar and the status bar.
void MainWindow::wireActions()
{
    TransferActions::Panes panes;
    panes.files = ui->pcTreeView;
    panes.history = ui->historyTreeView;
    panes.fileTabs = ui->tabWidgetPcFiles;
    panes.keyboard = ui->keyboardTreeView;
    panes.backup = ui->tabBackup;
    panes.reload = ui->transferReloadButton;
    // The panes are passed as one struct, so the send, receive and menu actions all act on the
    // same Transfer widgets.
    actions = new TransferActions(panes, this);
    ui->sendButton->setAction(actions->sendAction());
    ui->receiveButton->setAction(actions->receiveAction());
    // The View menu lists the tab widget's pages and then the MIDI log's show/hide action.
    menus = new MainMenuBar(actions->keyboardMenuActions(), ui->tabWidgetMain, {midiLog->toggleViewAction()}, this);
    setMenuBar(menus);
    statusBar = new StatusBar(this);
    setStatusBar(statusBar);
    statusBar->showNoKeyboard();
    connect(actions, &TransferActions::outcomeReported, statusBar, &StatusBar::showOutcome);
    connect(ui->keyboardTreeView, &KeyboardTreeView::outcomeReported, statusBar, &StatusBar::showOutcome);
    connect(ui->pcTreeView, &LocalTreeView::outcomeReported, statusBar, &StatusBar::showOutcome);
    connect(ui->tabBackup, &BackupPage::outcomeReported, statusBar, &StatusBar::showOutcome);
    // Focus moves as the eye reads: files, the two buttons, then the keyboard's areas.
    setTabOrder(ui->pcTreeView, ui->sendButton);
    setTabOrder(ui->sendButton, ui->receiveButton);
    setTabOrder(ui->receiveButton, ui->keyboardTreeView);
}

void MainWindow::wirePackagePages()
{
    PackageTransferPage *transfer = ui->tabPackageTransfer;
    wireCommandIssuer(transfer);
    connect(transfer, &PackageTransferPage::commandCancelDisableRequired, progressIndicator(),
            &CommandProgressIndicator::disableCancelButton);
    connect(transfer, &PackageTransferPage::notifyError, this, &MainWindow::showError);
    PcTreeView *files = ui->tabPackageEdit->pcView();
    wireCommandIssuer(files);
    connect(files, &PcTreeView::notifyError, this, &MainWindow::showError);
    // Saving a package on the edit page reloads the transfer page's package list.
    connect(ui->tabPackageEdit, &PackageEditPage::packageSaved, transfer, &PackageTransferPage::reload);
}

// A pane that queues commands reports them to the progress panel, and the panel's Cancel reaches
// the commands through the pane: it passes the panel's cancelRequested() and
// suspendChangeRequested(bool) to each registration as the command's cancel and suspend sources.
template <typename Pane>
void MainWindow::wireCommandIssuer(Pane *pane, bool withTotalProgress)
{
    // Every command issuer shares the one panel. Registrations raise the panel's maximum count and
    // each finish raises its current count, so three registered commands with one finished read as
    // one of three.
    CommandProgressIndicator *panel = progressIndicator();
    pane->setCommunicator(keyboardCommunicator);
    pane->setProgressIndicator(panel);
    if (withTotalProgress)
        connect(pane, &Pane::commandStarted, panel, qOverload<const QVariant &>(&CommandProgressIndicator::start));
    else
        connect(pane, &Pane::commandStarted, panel,
                qOverload<const QVariant &>(&CommandProgressIndicator::startWithoutTotalProgress));
    connect(pane, &Pane::commandProgress, panel, qOverload<int, int>(&CommandProgressIndicator::setProgressValue));
    connect(pane, &Pane::commandFinished, panel, &CommandProgressIndicator::incrementCommandCountCurrent);
    connect(pane, &Pane::newCommandRegistered, panel, &CommandProgressIndicator::incrementCommandCountMax);
}

// The Vault page runs snapshots like a pane runs commands, and its keyboard pane sends what is
// dropped on it like the Transfer page's; "Take Snapshot" is in the menu too.
void MainWindow::wireVaultPage()
{
    auto *library = new LibraryPanel(vaultPage);
    vaultPage->setSearchPanel(library);
    wireCommandIssuer(vaultPage);
    KeyboardTreeView *keyboardView = vaultPage->keyboardView();
    // Both keyboard panes mark which areas have a copy on the computer.
    new KeyboardCopyMarks(keyboardView, library);
    new KeyboardCopyMarks(ui->keyboardTreeView, library);
    wireCommandIssuer(keyboardView);
    keyboardView->setReplaceChecker(checker);
    connect(keyboardView, &KeyboardTreeView::commandCancelDisableRequired, progressIndicator(),
            &CommandProgressIndicator::disableCancelButton);
    connect(progressIndicator(), &CommandProgressIndicator::hided, keyboardView, &KeyboardTreeView::clearIgnoreRow);
    connect(keyboardView, &KeyboardTreeView::notifyError, this, &MainWindow::showError);
    // The lambda is tied to vaultPage so the connection ends with it. It reloads only when the
    // Vault page becomes current.
    connect(ui->tabWidgetMain, &QTabWidget::currentChanged, vaultPage, [this] {
        if (ui->tabWidgetMain->currentWidget() == vaultPage)
            vaultPage->reload();
    });
    SnapshotExporter *exporter = vaultPage->snapshotExporter();
    connect(exporter, &SnapshotExporter::outcomeReported, statusBar, &StatusBar::showOutcome);
    // Kept in vaultMenu because this menu, unlike the bar's own menus, must be retitled here on a
    // language change.
    vaultMenu = menus->addPageMenu(tr("V&ault"), {vaultPage->takeSnapshotAction(), vaultPage->compareAction(),
                                                  exporter->exportAction(), exporter->packageAction()});
}

// The Audio page's three lists issue commands like the Transfer panes; its selector stores the card.
void MainWindow::wireAudioPage()
{
    AudioPage *page = ui->tabAudio;
    // The three views are cast to their shared base so the initializer list has one element type.
    for (AudioTreeView *view : {static_cast<AudioTreeView *>(page->pcWaveView()),
                                static_cast<AudioTreeView *>(page->recordableView()),
                                static_cast<AudioTreeView *>(page->playOnlyView())}) {
        wireCommandIssuer(view);
        connect(view, &AudioTreeView::notifyError, this, &MainWindow::showError);
    }
    connect(page->directorySelector(), &SdCardDirectorySelector::selected, this, &MainWindow::sdCardDirectoryChanged);
    connect(page, &AudioPage::waveFolderChosen, ui->lineEditPcWaveDirectory, &DirectoryLineEdit::showPath);
    connect(page, &AudioPage::waveFolderChosen, ui->toolButtonBrowsePcWaveDirectory, &DirectoryBrowseButton::setDefaultPath);
}

template <typename PcView, typename KeyboardView>
void MainWindow::wireTransferPanes(PcView *pcView, KeyboardView *keyboardView)
{
    CommandProgressIndicator *panel = progressIndicator();
    QProgressBar *memoryBar = ui->keyboardProgressBar;


    wireCommandIssuer(pcView);
    wireCommandIssuer(keyboardView);
    keyboardView->setReplaceChecker(checker);
    connect(keyboardView, &KeyboardView::commandCancelDisableRequired, panel,
            &CommandProgressIndicator::disableCancelButton);
    connect(panel, &CommandProgressIndicator::hided, keyboardView, &KeyboardView::clearIgnoreRow);

    connect(keyboardView, &KeyboardView::notifyError, this, &MainWindow::showError);
    connect(pcView, &PcView::notifyError, this, &MainWindow::showError);
    // The keyboard pane alone drives the memory bar: its text, reset, visibility (together with
    // the capacity label), value and maximum.
    connect(keyboardView, &KeyboardView::notifyCategoryMemoryOk, this,
            &MainWindow::setNormalTextToKeyboardProgressBar);
    connect(keyboardView, &KeyboardView::notifyCategoryMemoryError, this,
            &MainWindow::setErrorTextToKeyoardProgressBar);
    connect(keyboardView, &KeyboardView::requireCategoryMemoryReset, memoryBar, &QProgressBar::reset);
    connect(keyboardView, &KeyboardView::notifyMemoryDisplayRequired, memoryBar, &QWidget::setVisible);
    connect(keyboardView, &KeyboardView::notifyMemoryDisplayRequired, ui->labelMemoryCapacity, &QWidget::setVisible);
    connect(keyboardView, &KeyboardView::notifyCategoryCurrentMemory, memoryBar, &QProgressBar::setValue);
    connect(keyboardView, &KeyboardView::notifyCategoryTotalMemory, memoryBar, &QProgressBar::setMaximum);

    // Both panes show the chosen category; Reload (and entering the page) refreshes both.
    DataCategoryComboBox *categories = ui->comboBoxNormal;
    // The lambda holds only the two pane pointers. A category change or a Reload both reload the
    // file pane and the keyboard pane with the same category.
    const auto reloadCategory = [pcView, keyboardView](const data::DataCategory *category) {
        pcView->reload(category);
        keyboardView->reload(category);
    };
    connect(categories, &DataCategoryComboBox::categoryChanged, this, reloadCategory);
    // Reload takes the combo box's current category, so both panes refresh what is already shown.
    connect(ui->transferReloadButton, &ReloadButton::reloadRequested, this,
            [categories, reloadCategory] { reloadCategory(categories->currentCategory()); });

    // The History tab follows the category and shows each copy as it is kept.
    HistoryTreeView *history = ui->historyTreeView;
    connect(categories, &DataCategoryComboBox::categoryChanged, history, qOverload<const data::DataCategory *>(&HistoryTreeView::reload));
    connect(ui->transferReloadButton, &ReloadButton::reloadRequested, history, qOverload<>(&HistoryTreeView::reload));
    // A copy kept while replacing on the keyboard shows up in the History tab at once.
    connect(keyboardView, &KeyboardView::keptInHistory, history, qOverload<>(&HistoryTreeView::reload));
}

void MainWindow::wirePathEditors()
{
    // A browse button fills its line edit. An edited path changes the setting and also becomes
    // that button's starting folder.
    connect(ui->toolButtonBrowsePcDirectory, &DirectoryBrowseButton::gotDirectoryPath, ui->lineEditPcDirectory,
            &DirectoryLineEdit::setPath);
    connect(ui->toolButtonBrowsePcWaveDirectory, &DirectoryBrowseButton::gotDirectoryPath,
            ui->lineEditPcWaveDirectory, &DirectoryLineEdit::setPath);
    connect(ui->lineEditPcDirectory, &DirectoryLineEdit::textChangedOriginal, this,
            &MainWindow::setMainDataDirectory);
    connect(ui->lineEditPcDirectory, &DirectoryLineEdit::textChangedOriginal, ui->toolButtonBrowsePcDirectory,
            &DirectoryBrowseButton::setDefaultPath);
    connect(ui->lineEditPcWaveDirectory, &DirectoryLineEdit::textChangedOriginal, this,
            &MainWindow::setWaveDataDirectory);
    connect(ui->lineEditPcWaveDirectory, &DirectoryLineEdit::textChangedOriginal,
            ui->toolButtonBrowsePcWaveDirectory, &DirectoryBrowseButton::setDefaultPath);

    etc::Settings *settings = etc::Settings::instance();
    // The editors start from the stored folders.
    ui->lineEditPcDirectory->showPath(mainDataDirectory.absolutePath());
    ui->toolButtonBrowsePcDirectory->setDefaultPath(mainDataDirectory.absolutePath());
    ui->lineEditPcWaveDirectory->showPath(settings->waveDataDirectory);
    ui->toolButtonBrowsePcWaveDirectory->setDefaultPath(settings->waveDataDirectory);
}

// --- events -------------------------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Unsaved package edits are settled first, and a refusal there stops the close. A hidden panel
    // means no command is running, so the window closes. Otherwise the user must confirm, and the
    // running command is then cancelled without asking again.
    if (!ui->tabPackageEdit->settleChanges()) {
        event->ignore();
        return;
    }
    if (progressIndicator()->isHidden()) {
        event->accept();
        return;
    }
    if (MessageDialog::confirmExit()) {
        progressIndicator()->requestCancelWithoutConfirm();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    // retranslateUi covers only what the form built. The menu bar, status bar, the code-built
    // Vault tab and menu, each page, the title, the revision and the keyboard names are
    // retranslated here one by one.
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        menus->retranslate();
        statusBar->retranslate();
        vaultMenu->setTitle(tr("V&ault"));
        ui->tabWidgetMain->setTabText(ui->tabWidgetMain->indexOf(vaultPage), tr("Vault"));
        ui->tabBackup->retranslate();
        ui->tabPackageEdit->retranslate();
        ui->tabPackageTransfer->retranslate();
        ui->tabAudio->retranslate();
        applyTitle();
        showRevision();
        if (isKeyboardConnected())
            showProfile(data::KeyboardInfo::currentProfile());
        else
            showDisconnectedNames();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    // The base class handles the resize first, so the audio page's arrow is placed against the new
    // size.
    QMainWindow::resizeEvent(event);
    setAudioModeArrowMarkPos();
}

}
