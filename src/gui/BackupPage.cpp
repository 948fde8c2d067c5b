// The Backup page: the backup files on the computer beside the whole keyboard.
#include "gui/BackupPage.h"

#include "comm/AbstractCommand.h"
#include "comm/OutcomeText.h"
#include "comm/RestoreSeries.h"
#include "data/KeyboardInfo.h"
#include "file/BackupFileName.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/MessageDialog.h"
#include "ui_BackupPage.h"

#include <QFileInfo>
#include <QPixmap>

namespace qel::vkpr::gui {

using comm::WholeMemoryTransfer;

BackupPage::BackupPage(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::BackupPage>())
{
    ui->setupUi(this);
    // The keyboard picture is a drag source; dropped on the file list it triggers backUp through
    // wholeKeyboardDropped below.
    ui->labelBackupKeyboard->setDragAllowed(true);
    connect(ui->saveBackupPushButton, &QPushButton::clicked, this, &BackupPage::backUp);
    connect(ui->loadBackupPushButton, &QPushButton::clicked, this, &BackupPage::restoreSelected);
    connect(ui->pcBackupFileTreeView, &BackupFileTreeView::wholeKeyboardDropped, this, &BackupPage::backUp);
    // Both reload paths, the button's click and its reloadRequested signal, list the folder again.
    connect(ui->backupReloadButton, &ReloadButton::reloadRequested, this, &BackupPage::reloadFiles);
    connect(ui->backupReloadButton, &QPushButton::clicked, this, &BackupPage::reloadFiles);
}

BackupPage::~BackupPage() = default;

void BackupPage::setCommunicator(comm::KeyboardCommunicator *communicator)
{
    keyboardCommunicator = communicator;
    // The file list needs the communicator too, to refuse the keyboard picture while no keyboard
    // is connected.
    ui->pcBackupFileTreeView->setCommunicator(communicator);
}

void BackupPage::setProgressIndicator(CommandProgressIndicator *panel)
{
    // The panel's requests are re-emitted as page signals; wiring() and queueRestore() connect
    // those to each command.
    connect(panel, &CommandProgressIndicator::cancelRequested, this, &BackupPage::cancelRequested);
    connect(panel, &CommandProgressIndicator::suspendChangeRequested, this, &BackupPage::suspendChangeRequested);
}

ReloadButton *BackupPage::reloadButton() const
{
    return ui->backupReloadButton;
}

void BackupPage::showKeyboard(const data::KeyboardInfo *profile)
{
    // Without a profile the name comes from the current model name instead.
    ui->labelBackupKeyboardName->setText(profile ? profile->modelName().trimmed()
                                                 : data::KeyboardInfo::currentModelName().trimmed());
    QPixmap picture(profile ? profile->largeImage() : QString());
    // An empty path or an image that fails to load falls back to the built-in large keyboard
    // picture.
    if (picture.isNull())
        picture.load(QStringLiteral(":/images/kbdbig.png"));
    ui->labelBackupKeyboard->setPixmap(picture);
}

void BackupPage::showDisconnected(const QString &text)
{
    ui->labelBackupKeyboardName->setText(text);
}

void BackupPage::setKeyboardSideEnabled(bool enabled)
{
    ui->widgetBackupKeyboard->setEnabled(enabled);
    ui->widgetBackupSendReceive->setEnabled(enabled);
}

void BackupPage::reloadFiles()
{
    ui->pcBackupFileTreeView->showBackups();
}

void BackupPage::retranslate()
{
    ui->retranslateUi(this);
}

comm::KeyboardCommunicator::Wiring BackupPage::wiring(const std::function<void(const QVariant &)> &onFinished)
{
    // Each command's start and progress go straight to the panel signals, but its end goes to
    // onFinished, so the caller decides when commandFinished is emitted; newCommandRegistered is
    // not emitted here.
    return [this, onFinished](comm::AbstractCommand *command) {
        connect(command, &comm::AbstractCommand::started, this, &BackupPage::commandStarted);
        connect(command, &comm::AbstractCommand::progress, this, &BackupPage::commandProgress);
        connect(command, qOverload<QVariant>(&comm::AbstractCommand::finished), this, onFinished);
        connect(this, &BackupPage::cancelRequested, command, &comm::AbstractCommand::cancel);
        connect(this, &BackupPage::suspendChangeRequested, command, &comm::AbstractCommand::setSuspended);
    };
}

QString BackupPage::backupFolder() const
{
    return ui->pcBackupFileTreeView->directoryPath();
}

bool BackupPage::hasSelectedFile() const
{
    return !ui->pcBackupFileTreeView->selectedPath().isEmpty();
}

bool BackupPage::queueBackup(const QString &note, const std::function<void(const WholeMemoryTransfer::Outcome &)> &then)
{
    if (!keyboardCommunicator)
        return false;
    const QDir folder(backupFolder());
    // The new file's name is built from the folder and the note; the note is empty for a plain
    // backup.
    const QString path = folder.filePath(file::BackupFileName::forNow(folder, note));
    const auto finished = [this, path, then](const QVariant &result) {
        // The received data is written to path first; lastBackup changes only when that succeeded,
        // while the list is reloaded either way.
        const WholeMemoryTransfer::Outcome outcome = WholeMemoryTransfer::saveBackup(result, path);
        if (outcome.ok)
            lastBackup = path;
        reloadFiles();
        then(outcome);
    };
    // If the backup cannot be registered, then never runs and the caller learns of it only from
    // the false result.
    if (!WholeMemoryTransfer::registerBackup(*keyboardCommunicator, wiring(finished)))
        return false;
    emit newCommandRegistered();
    return true;
}

void BackupPage::backUp()
{
    queueBackup(QString(), [this](const WholeMemoryTransfer::Outcome &outcome) {
        // wiring() routed the command's end here, so the panel hears of it now, with an empty
        // value.
        emit commandFinished(QVariant());
        if (outcome.ok)
            emit outcomeReported(comm::OutcomeText::backedUp(outcome.path));
        else
            showFailure(outcome);
        // backupFinished is emitted on success and failure alike, after the status sentence or the
        // dialog.
        emit backupFinished(outcome.ok);
    });
}

void BackupPage::restoreSelected()
{
    restoreFile(ui->pcBackupFileTreeView->selectedPath());
}

void BackupPage::restoreFile(const QString &path)
{
    // No path or no communicator returns silently, without restoreFinished.
    if (path.isEmpty() || !keyboardCommunicator)
        return;
    // Declining here also returns without restoreFinished.
    if (!MessageDialog::confirmRestore(QFileInfo(path).fileName(), ui->checkBoxBackupFirst->isChecked()))
        return;
    QByteArray payload;
    // prepareRestore checks the file and fills payload with what is sent to the keyboard.
    WholeMemoryTransfer::Outcome checked = WholeMemoryTransfer::prepareRestore(path, &payload);
    // A backup without a checksum goes out only when the user agrees to restore it unchecked.
    if (checked.needsUnverifiedConsent()) {
        if (!MessageDialog::confirmUncheckedRestore(checked.text())) {
            emit restoreFinished(false);
            return;
        }
        // Prepared again with the third argument set, so the unchecked file is accepted this time.
        checked = WholeMemoryTransfer::prepareRestore(path, &payload, true);
    }
    if (!checked.ok) {
        showFailure(checked);
        emit restoreFinished(false);
        return;
    }
    if (!ui->checkBoxBackupFirst->isChecked()) {
        // No safety backup: the series gets an empty path for it.
        queueRestore(path, payload, QString());
        return;
    }
    // The restore is queued only once the backup of what the keyboard holds is safely on disk; it is
    // counted before the backup's end so the progress panel stays up between the two.
    const bool queued = queueBackup(file::BackupFileName::beforeRestoreNote(),
                                    [this, path, payload](const WholeMemoryTransfer::Outcome &outcome) {
        if (outcome.ok)
            queueRestore(path, payload, outcome.path);
        // If the backup failed nothing is restored, and the failure dialog comes after the panel
        // hears of the end.
        emit commandFinished(QVariant());
        if (!outcome.ok) {
            showFailure(outcome);
            emit restoreFinished(false);
        }
    });
    // A backup that could not be queued ends the restore as failed, without a dialog.
    if (!queued)
        emit restoreFinished(false);
}

void BackupPage::queueRestore(const QString &path, const QByteArray &payload, const QString &safetyBackup)
{
    // The series is a child of the page and is deleted later on either path below.
    auto *series = new comm::RestoreSeries(*keyboardCommunicator, path, payload, this);
    // Read-back and comparison follow the page's setting, on unless setVerifyRestore turned it
    // off.
    series->setVerify(verifyRestore);
    series->setSafetyBackup(safetyBackup);
    // Each command of the series (the restore, the read-back) is counted and followed by the panel.
    series->setWiring([this](comm::AbstractCommand *command) {
        connect(command, &comm::AbstractCommand::started, this, &BackupPage::commandStarted);
        connect(command, &comm::AbstractCommand::progress, this, &BackupPage::commandProgress);
        connect(command, qOverload<QVariant>(&comm::AbstractCommand::finished), this, &BackupPage::commandFinished);
        connect(this, &BackupPage::cancelRequested, command, &comm::AbstractCommand::cancel);
        connect(this, &BackupPage::suspendChangeRequested, command, &comm::AbstractCommand::setSuspended);
        emit newCommandRegistered();
    });
    // Queued: the panel learns of the last command's end before the page reports the outcome.
    connect(series, &comm::RestoreSeries::finished, this, [this, series, path] {
        // deleteLater deletes only once control is back in the event loop, so outcome() stays
        // valid for the rest of this slot.
        series->deleteLater();
        const WholeMemoryTransfer::Outcome &outcome = series->outcome();
        if (outcome.ok)
            emit outcomeReported(comm::OutcomeText::restored(QFileInfo(path).fileName()));
        else
            showFailure(outcome);
        emit restoreFinished(outcome.ok);
    }, Qt::QueuedConnection);
    // When start fails the series is discarded and the restore ends as failed, with no dialog.
    if (!series->start()) {
        series->deleteLater();
        emit restoreFinished(false);
    }
}

void BackupPage::showFailure(const WholeMemoryTransfer::Outcome &outcome)
{
    // The checks run in this order and the first that applies picks the one dialog shown:
    // checksum, read-back, file result, partial restore, then the command error.
    if (outcome.checksum != file::BackupChecksum::State::Matches) {
        MessageDialog::request(MessageDialog::BackupNotRestored, outcome.text());
        return;
    }
    if (outcome.readBackFailed || !outcome.differingAreas.isEmpty()) {
        MessageDialog::request(MessageDialog::RestoreFailed, outcome.text());
        return;
    }
    // A nonzero file result is shown with the file's path rather than the outcome text.
    if (outcome.fileResult != 0) {
        MessageDialog::request(MessageDialog::codeForFileResult(outcome.fileResult), outcome.path);
        return;
    }
    if (outcome.partlyRestored()) {
        MessageDialog::request(MessageDialog::PartlyRestored, outcome.text());
        return;
    }
    const int code = MessageDialog::codeForCommandError(outcome.error);
    // An error that maps to NoMessage shows nothing, so an outcome with a matching checksum, a
    // zero file result, no read-back problem and no partial restore can end here without any
    // dialog.
    if (code != MessageDialog::NoMessage)
        MessageDialog::request(code);
}

}
