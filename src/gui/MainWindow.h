// The program's only top-level window: connection state, pages, progress and the user's flows.
#pragma once

#include "app/DeviceNotifyRegister.h"
#include "comm/CommandErrorCode.h"

#include <QDir>
#include <QMainWindow>

#include <memory>

class QCommonStyle;
class QMenu;

namespace Ui {
class MainWindow;
}

namespace qel::vkpr::comm {
class AbstractCommand;
class KeyboardCommunicator;
}

namespace qel::vkpr::data {
class KeyboardInfo;
}

namespace qel::vkpr::gui {

class CommandProgressIndicator;
class DataReplaceUserConfirmChecker;
class KeyboardConnection;
class KeyboardPaneNotice;
class MainMenuBar;
class VaultPage;
class MainTabWidget;
class MidiLogPanel;
class StatusBar;
class TransferActions;

class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool isKeyboardConnected() const;
    comm::KeyboardCommunicator *communicator() const { return keyboardCommunicator; }
    DataReplaceUserConfirmChecker *replaceChecker() const { return checker; }
    CommandProgressIndicator *progressIndicator() const;
    MainTabWidget *tabWidget() const;
    MidiLogPanel *midiLogPanel() const { return midiLog; }
    etc::DeviceNotifyRegister *deviceNotifications() const { return deviceNotifyRegister.get(); }
    // Search, reconnect, plug and unplug.
    KeyboardConnection *keyboardConnection() const { return connection; }
    bool isSearchingForKeyboard() const;

    static QString connectedTitle();
    static QString disconnectedTitle();

signals:
    void constructed();
    void transferModeTransitioned();
    void backupModeTransitioned();
    void packageEditModeTransitioned();
    void packageTransferModeTransitioned();
    void audioModeTransitioned();
    void preferenceModeTransitioned();

public slots:
    void showError(qel::vkpr::comm::CommandErrorCode::T code, const QString &newError);
    // Starts the search for the keyboard and returns at once (whether a keyboard is connected now).
    bool reconnect(bool showMsg);
    bool reconnect();
    void challengeReconnect();
    void reconnectByReloadButton();
    void devicePluggedEvent();
    void deviceUnpluggedEvent();
    void sdCardDirectoryChanged(const QDir &dir);
    void setMainDataDirectory(const QString &path);
    void setWaveDataDirectory(const QString &path);
    void setAudioModeArrowMarkPos();
    void on_aboutQtButton_clicked();
    void on_tabWidgetMain_currentChanged(int index);
    void emitModeTransitionedSignal(QWidget *page);
    // The Preference switch: offers or withdraws the Backup, package and Audio pages, and stores it.
    void setAllPagesShown(bool shown);
    void enableBackupMode();
    void disableBackupMode();
    void enablePackageTransferMode();
    void disablePackageTransferMode();
    void cardLoadSucceed();
    void cardLoadFailed();
    void setNormalTextToKeyboardProgressBar();
    void setErrorTextToKeyoardProgressBar();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showProfile(const data::KeyboardInfo *profile);
    void showAllPages(bool shown);
    // The Preference check box and size that turn keeping replaced data on or off.
    void wireHistoryPreference();
    void setKeyboardSideEnabled(bool enabled);
    void showConnected(const data::KeyboardInfo *profile);
    void showDisconnected(bool inUse);
    void wireActions();
    void showDisconnectedNames();
    // One sentence in place of the keyboard name: another program holds the keyboard.
    void showKeyboardInUse();
    void applyTitle();
    void showRevision();
    // The seams the panes plug into (see the definitions): every command-issuing pane goes through
    // wireCommandIssuer, the Transfer page's two panes through wireTransferPanes.
    template <typename Pane>
    void wireCommandIssuer(Pane *pane, bool withTotalProgress = true);
    template <typename PcView, typename KeyboardView>
    void wireTransferPanes(PcView *pcView, KeyboardView *keyboardView);
    void wireSignals();
    void wirePackagePages();
    void wireAudioPage();
    void wireVaultPage();
    void wirePathEditors();
    void clearKeyboardView();

    std::unique_ptr<etc::DeviceNotifyRegister> deviceNotifyRegister;
    std::unique_ptr<Ui::MainWindow> ui;
    std::unique_ptr<QCommonStyle> plainStyle;
    DataReplaceUserConfirmChecker *checker = nullptr;
    KeyboardPaneNotice *keyboardNotice = nullptr;
    MidiLogPanel *midiLog = nullptr;
    KeyboardConnection *connection = nullptr;
    TransferActions *actions = nullptr;
    MainMenuBar *menus = nullptr;
    StatusBar *statusBar = nullptr;
    VaultPage *vaultPage = nullptr;
    QMenu *vaultMenu = nullptr;
    comm::KeyboardCommunicator *keyboardCommunicator = nullptr;
    QDir mainDataDirectory;
};

}
