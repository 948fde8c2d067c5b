// Common ground of the panes: the keyboard communicator, the command signals the progress panel
// follows, and the cancel and suspend requests relayed to every command a pane registers.
#pragma once

#include "comm/CommandErrorCode.h"

#include <QTreeView>
#include <QVariant>

class QMimeData;

namespace qel::vkpr::comm {
class AbstractCommand;
class KeyboardCommunicator;
}

namespace qel::vkpr::gui {

class CommandProgressIndicator;

class BaseTreeView : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(BaseTreeView)

public:
    explicit BaseTreeView(QWidget *parent = nullptr);

    void setCommunicator(comm::KeyboardCommunicator *communicator);
    comm::KeyboardCommunicator *communicator() const { return keyboardCommunicator; }
    // The panel's Cancel and suspend requests reach every command this pane registers.
    void setProgressIndicator(CommandProgressIndicator *panel);

signals:
    void commandStarted(QVariant title);
    void commandProgress(int done, int total);
    void commandFinished(QVariant result);
    void newCommandRegistered();
    void notifyError(qel::vkpr::comm::CommandErrorCode::T code, QString detail);
    // The progress panel's requests, passed on to every command this pane registered.
    void cancelRequested();
    void suspendChangeRequested(bool suspended);

public slots:
    void emitCommandProgress(int done, int total);

protected:
    // Connects the pane's cancel and suspend relays to a command about to be queued.
    void relayControlTo(comm::AbstractCommand *command);
    // Local files named by a drag (file manager or computer pane), in the order given.
    static QStringList localFiles(const QMimeData *mime);

private:
    comm::KeyboardCommunicator *keyboardCommunicator = nullptr;
};

}
