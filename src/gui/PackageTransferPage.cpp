// The Package Transfer page: package files on the computer, sent to the keyboard in one go.
#include "gui/PackageTransferPage.h"

#include "app/Settings.h"
#include "comm/AbstractCommand.h"
#include "comm/BulkSendCommandInfo.h"
#include "comm/KeyboardCommunicator.h"
#include "comm/OutcomeText.h"
#include "comm/PackageSender.h"
#include "data/KeyboardInfo.h"
#include "file/PackageFile.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/MessageDialog.h"
#include "ui_PackageTransferPage.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

namespace qel::vkpr::gui {

PackageTransferPage::PackageTransferPage(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PackageTransferPage>())
{
    ui->setupUi(this);
    ui->treeViewPackageTransferPcFile->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->treeViewPackageTransferPcFile->setDragDropMode(QAbstractItemView::NoDragDrop);
    connect(ui->packageSendButton, &QPushButton::clicked, this, &PackageTransferPage::sendSelected);
    connect(ui->packageTransferReloadButton, &ReloadButton::reloadRequested, this, &PackageTransferPage::reload);
}

PackageTransferPage::~PackageTransferPage() = default;

// Any earlier sender is deleted, which also drops its connections, and a new one is made for this
// communicator. wire() is passed to it as the callback for the commands it hands back.
void PackageTransferPage::setCommunicator(comm::KeyboardCommunicator *keyboard)
{
    communicator = keyboard;
    delete sender;
    sender = new comm::PackageSender(communicator, this);
    sender->setWiring([this](comm::AbstractCommand *command) { wire(command); });
    // The panel counts the package's files; the commands each file takes are not the user's concern.
    connect(sender, &comm::PackageSender::fileQueued, this, &PackageTransferPage::newCommandRegistered);
    // Each file that finishes counts as one finished command for the panel, with an empty result.
    connect(sender, &comm::PackageSender::fileDone, this, [this] { emit commandFinished(QVariant()); });
    connect(sender, &comm::PackageSender::finished, this, &PackageTransferPage::onPackageSent);
}

void PackageTransferPage::setProgressIndicator(CommandProgressIndicator *panel)
{
    // The panel's requests are sent out again as this page's own signals; wire() connects those
    // signals to every command, so this one connection reaches all of them.
    connect(panel, &CommandProgressIndicator::cancelRequested, this, &PackageTransferPage::cancelRequested);
    connect(panel, &CommandProgressIndicator::suspendChangeRequested, this, &PackageTransferPage::suspendChangeRequested);
}

ReloadButton *PackageTransferPage::reloadButton() const
{
    return ui->packageTransferReloadButton;
}

PcTreeView *PackageTransferPage::packageFileView() const
{
    return ui->treeViewPackageTransferPcFile;
}

void PackageTransferPage::reload()
{
    // The suffix is listed both as given and in lower case, so files are found whichever case
    // their names use.
    const QString suffix = QLatin1String(file::PackageFile::fileSuffix);
    ui->treeViewPackageTransferPcFile->reload(QDir(etc::Settings::instance()->mainDataDirectory),
                                              {QStringLiteral("*.") + suffix, QStringLiteral("*.") + suffix.toLower()});
}

void PackageTransferPage::sendSelected()
{
    // The view allows a single selection, so the first selected row is the only one.
    const QModelIndexList rows = ui->treeViewPackageTransferPcFile->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return;
    sendPackage(rows.first().data(LocalTreeView::PathRole).toString());
}

// Returns false with no message when there is no sender, the keyboard is not connected or a
// package is already sending. After that, each refusal shows its own message. packageApproved is
// false during the check and becomes true only once the user has said yes.
bool PackageTransferPage::sendPackage(const QString &path)
{
    if (!sender || !communicator || !communicator->isConnected() || isSending())
        return false;
    const QString name = QFileInfo(path).fileName();
    file::PackageFile package;
    if (!package.open(path)) {
        MessageDialog::request(MessageDialog::FileFormatError, name + QStringLiteral(": ") + package.errorString());
        return false;
    }
    sender->packageApproved = false;
    // Any result other than the ones handled below and Sendable is reported as a communication
    // error.
    const int checked = sender->check(package);
    if (checked == comm::PackageSender::DamagedEntry) {
        MessageDialog::request(MessageDialog::FileFormatError, name + QStringLiteral(": ") + sender->damaged.join(QLatin1Char('\n')));
        return false;
    }
    if (checked == comm::PackageSender::OtherModel) {
        // The reason the command-line tool gives too: which model the package is for.
        MessageDialog::request(MessageDialog::ModelMismatch,
                               name + QStringLiteral(": ")
                                   + comm::OutcomeText::packageRefused(checked, package.modelName,
                                                                       data::KeyboardInfo::currentModelName()));
        return false;
    }
    if (checked == comm::PackageSender::SequencerFull || checked == comm::PackageSender::MusicPresetFull) {
        MessageDialog::request(MessageDialog::MemoryFull);
        return false;
    }
    if (checked != comm::PackageSender::Sendable) {
        MessageDialog::request(MessageDialog::CommunicationError);
        return false;
    }
    if (!MessageDialog::confirmSendPackage(name, sender->occupiedAreaTitles(package)))
        return false;
    sender->packageApproved = true;
    // skipped is filled only after send returns. If the sender is no longer running by then, the
    // names are shown here; while it is still running, onPackageSent shows them when it finishes.
    skipped.clear();
    sender->send(package);
    skipped = sender->skippedReasons;
    if (!sender->isRunning() && !skipped.isEmpty())
        MessageDialog::informNotSent(skipped);
    return sender->isRunning();
}

bool PackageTransferPage::isSending() const
{
    return sender && sender->isRunning();
}

// Each command's start, progress and cancel-disable signals go on to the panel, and the page's
// cancel and suspend signals reach the command.
void PackageTransferPage::wire(comm::AbstractCommand *command)
{
    connect(command, &comm::AbstractCommand::started, this, &PackageTransferPage::onStartBulkSend);
    connect(command, &comm::AbstractCommand::progress, this, &PackageTransferPage::commandProgress);
    connect(command, &comm::AbstractCommand::cancelDisableRequested, this,
            &PackageTransferPage::commandCancelDisableRequired);
    connect(this, &PackageTransferPage::cancelRequested, command, &comm::AbstractCommand::cancel);
    connect(this, &PackageTransferPage::suspendChangeRequested, command, &comm::AbstractCommand::setSuspended);
}

// The name in the command's BulkSendCommandInfo becomes the panel's title.
void PackageTransferPage::onStartBulkSend(QVariant info)
{
    emit commandStarted(info.value<comm::BulkSendCommandInfo>().name);
}

// The error, the members that were kept and the names that were skipped are reported in that
// order, each in its own message.
void PackageTransferPage::onPackageSent()
{
    const comm::PackageSender::Outcome &outcome = sender->outcome();
    if (outcome.error != comm::CommandErrorCode::NoError)
        emit notifyError(outcome.error, QString());
    if (!outcome.keptMembers.isEmpty())
        MessageDialog::request(MessageDialog::MembersNotCleared, outcome.keptMembers.join(QLatin1Char('\n')));
    if (!skipped.isEmpty())
        MessageDialog::informNotSent(skipped);
}

void PackageTransferPage::showKeyboard(const data::KeyboardInfo *profile)
{
    ui->labelPackageKeyboardName->setText(profile ? profile->modelName().trimmed()
                                                  : data::KeyboardInfo::currentModelName().trimmed());
    // With no profile the path is empty, so the pixmap is null; the built-in image is used then,
    // and also when the large image fails to load.
    QPixmap picture(profile ? profile->largeImage() : QString());
    if (picture.isNull())
        picture.load(QStringLiteral(":/images/kbdbig.png"));
    ui->labelPackageKeyboard->setPixmap(picture);
}

void PackageTransferPage::showDisconnected(const QString &text)
{
    ui->labelPackageKeyboardName->setText(text);
}

void PackageTransferPage::setKeyboardSideEnabled(bool enabled)
{
    // The send area and the keyboard area are enabled or disabled together.
    ui->widgetPackageTransferSend->setEnabled(enabled);
    ui->widgetPackageTransferKeyboard->setEnabled(enabled);
}

void PackageTransferPage::retranslate()
{
    ui->retranslateUi(this);
}

}
