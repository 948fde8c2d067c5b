// The Package Transfer page: the package files on the computer, and one button that sends the
// chosen package to the keyboard after one question.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace Ui {
class PackageTransferPage;
}

namespace qel::vkpr::comm {
class AbstractCommand;
class KeyboardCommunicator;
class PackageSender;
}

namespace qel::vkpr::data {
class KeyboardInfo;
}

namespace qel::vkpr::gui {

class CommandProgressIndicator;
class PcTreeView;
class ReloadButton;

class PackageTransferPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(PackageTransferPage)

public:
    explicit PackageTransferPage(QWidget *parent = nullptr);
    ~PackageTransferPage() override;

    void setCommunicator(comm::KeyboardCommunicator *communicator);
    // The panel's Cancel and suspend requests reach every send of the package.
    void setProgressIndicator(CommandProgressIndicator *panel);
    ReloadButton *reloadButton() const;
    PcTreeView *packageFileView() const;

    // Opens, checks and (after the question) starts sending the package at `path`; false when nothing
    // was queued. A failure, and the names it could not send, are shown when the package has finished.
    bool sendPackage(const QString &path);
    QStringList lastSkippedNames() const { return skipped; }
    // A package is on its way (its later files wait for the earlier ones).
    bool isSending() const;

signals:
    void commandStarted(QVariant title);
    void commandProgress(int done, int total);
    void commandFinished(QVariant result);
    void newCommandRegistered();
    void commandCancelDisableRequired();
    void notifyError(qel::vkpr::comm::CommandErrorCode::T code, QString detail);
    void cancelRequested();
    void suspendChangeRequested(bool suspended);

public slots:
    void showKeyboard(const qel::vkpr::data::KeyboardInfo *profile);
    void showDisconnected(const QString &text);
    void setKeyboardSideEnabled(bool enabled);
    // The package files of the main data folder.
    void reload();
    void retranslate();

private slots:
    void onStartBulkSend(QVariant info);
    void onPackageSent();

private:
    void sendSelected();
    void wire(comm::AbstractCommand *command);

    std::unique_ptr<Ui::PackageTransferPage> ui;
    comm::KeyboardCommunicator *communicator = nullptr;
    comm::PackageSender *sender = nullptr;
    QStringList skipped;
};

}
