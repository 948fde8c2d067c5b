// The Backup page: the backup files on the computer beside the whole keyboard, received into one
// file or restored from one (after a backup of what the keyboard holds, unless the user opts out).
#pragma once

#include "comm/CommandErrorCode.h"
#include "comm/WholeMemoryTransfer.h"

#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class BackupPage;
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
class ReloadButton;

class BackupPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(BackupPage)

public:
    explicit BackupPage(QWidget *parent = nullptr);
    ~BackupPage() override;

    void setCommunicator(comm::KeyboardCommunicator *communicator);
    // The panel's Cancel and suspend requests reach the backup and restore commands.
    void setProgressIndicator(CommandProgressIndicator *panel);
    ReloadButton *reloadButton() const;
    // The folder backups are written to and listed from.
    QString backupFolder() const;
    bool hasSelectedFile() const;
    // The last backup file this page wrote (tests, and the restore that follows it).
    QString lastBackupPath() const { return lastBackup; }
    // Whether a restore is read back and compared afterwards (the Preference box).
    void setVerifyRestore(bool on) { verifyRestore = on; }

signals:
    // What the progress panel follows, as every command-issuing pane reports it.
    void commandStarted(QVariant title);
    void commandProgress(int done, int total);
    void commandFinished(QVariant result);
    void newCommandRegistered();
    void cancelRequested();
    void suspendChangeRequested(bool suspended);
    // A backup or restore ended; `ok` false when it failed or was cancelled.
    void backupFinished(bool ok);
    void restoreFinished(bool ok);
    // One sentence about a finished backup or restore, for the status bar.
    void outcomeReported(QString sentence);

public slots:
    // The connected keyboard's name and picture (the default picture when the profile has none).
    void showKeyboard(const qel::vkpr::data::KeyboardInfo *profile);
    void showDisconnected(const QString &text);
    // The buttons and the keyboard picture work only while a keyboard is connected.
    void setKeyboardSideEnabled(bool enabled);
    // "Back Up" and the keyboard picture dropped on the file list: a new dated file.
    void backUp();
    // "Restore…": restores the selected file after asking.
    void restoreSelected();
    // Restores `path` after asking, with a backup of the keyboard first when the page says so.
    void restoreFile(const QString &path);
    void reloadFiles();
    // The form's texts again, after a language change (the window then shows the keyboard again).
    void retranslate();

private:
    // Queues a backup into a new dated file of the data folder; `then` runs with the outcome.
    bool queueBackup(const QString &note, const std::function<void(const comm::WholeMemoryTransfer::Outcome &)> &then);
    void queueRestore(const QString &path, const QByteArray &payload, const QString &safetyBackup);
    comm::KeyboardCommunicator::Wiring wiring(const std::function<void(const QVariant &)> &onFinished);
    void showFailure(const comm::WholeMemoryTransfer::Outcome &outcome);

    std::unique_ptr<Ui::BackupPage> ui;
    comm::KeyboardCommunicator *keyboardCommunicator = nullptr;
    QString lastBackup;
    bool verifyRestore = true;
};

}
