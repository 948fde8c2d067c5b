// The program's only top-level window: connection state, pages, progress and the user's flows.
#pragma once

#include "app/DeviceNotifyRegister.h"
#include "comm/CommandErrorCode.h"

#include <QDir>
#include <QMainWindow>
#include <QTimer>
#include <QWeakPointer>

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
class KeyboardPaneNotice;
class VaultPage;
class MainTabWidget;
class MidiLogPanel;

class MainWindow : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool isKeyboardConnected() const { return connected; }
    comm::KeyboardCommunicator *communicator() const { return keyboardCommunicator; }
    DataReplaceUserConfirmChecker *replaceChecker() const { return checker; }
    CommandProgressIndicator *progressIndicator() const;
    MainTabWidget *tabWidget() const;
    MidiLogPanel *midiLogPanel() const { return midiLog; }
    etc::DeviceNotifyRegister *deviceNotifications() const { return deviceNotifyRegister.get(); }
    bool isReconnectPending() const { return reconnectTimer.isActive(); }
    bool isSearchingForKeyboard() const;
    // A removal notice's question to the keyboard has not been answered yet.
    bool isRemovalCheckPending() const;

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
    // The search's answer: connected with the identified profile, or the disconnected state.
    void keyboardSearchFinished(bool found, const QString &model, const QString &identifier);
    void challengeReconnect();
    void reconnectByReloadButton();
    void devicePluggedEvent();
    void deviceUnpluggedEvent();
    // The removal check's answer: no profile for the model name means the keyboard is gone.
    void removalCheckAnswered(const QString &model);
    // What the platform's device-change message would carry: the change and the interface name.
    void deviceChangeEvent(qel::vkpr::etc::DeviceNotifyRegister::Change change, const QString &interfaceName);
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
    void switchToDisconnected();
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

    QTimer reconnectTimer;
    std::unique_ptr<etc::DeviceNotifyRegister> deviceNotifyRegister;
    std::unique_ptr<Ui::MainWindow> ui;
    std::unique_ptr<QCommonStyle> plainStyle;
    DataReplaceUserConfirmChecker *checker = nullptr;
    KeyboardPaneNotice *keyboardNotice = nullptr;
    MidiLogPanel *midiLog = nullptr;
    VaultPage *vaultPage = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *vaultMenu = nullptr;
    QWeakPointer<comm::AbstractCommand> removalCheck;
    comm::KeyboardCommunicator *keyboardCommunicator = nullptr;
    QDir mainDataDirectory;
    bool connected = false;
};

}
