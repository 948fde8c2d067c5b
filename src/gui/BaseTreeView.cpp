// Common ground of the panes.
#include "gui/BaseTreeView.h"

#include "comm/AbstractCommand.h"
#include "comm/KeyboardCommunicator.h"
#include "gui/CommandProgressIndicator.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace qel::vkpr::gui {

// Rows are selected whole, several at a time, and are never edited in place. Drags both out of and
// into the pane are switched on here, and a subclass may narrow this: the card list turns drops
// off except on its Play-Only side.
BaseTreeView::BaseTreeView(QWidget *parent)
    : QTreeView(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAcceptDrops(true);
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Only the pointer is stored and no ownership is taken; communicator() returns it as set, and it
// stays null until this is called.
void BaseTreeView::setCommunicator(comm::KeyboardCommunicator *communicator)
{
    keyboardCommunicator = communicator;
}

// Each panel signal is connected to this view's signal of the same name, so the view re-emits it.
// Through relayControlTo, one panel request then reaches every command connected so far.
void BaseTreeView::setProgressIndicator(CommandProgressIndicator *panel)
{
    connect(panel, &CommandProgressIndicator::cancelRequested, this, &BaseTreeView::cancelRequested);
    connect(panel, &CommandProgressIndicator::suspendChangeRequested, this, &BaseTreeView::suspendChangeRequested);
}

void BaseTreeView::emitCommandProgress(int done, int total)
{
    emit commandProgress(done, total);
}

// Each call adds connections, so every later Cancel or suspend request reaches this command as
// well as the earlier ones.
void BaseTreeView::relayControlTo(comm::AbstractCommand *command)
{
    connect(this, &BaseTreeView::cancelRequested, command, &comm::AbstractCommand::cancel);
    connect(this, &BaseTreeView::suspendChangeRequested, command, &comm::AbstractCommand::setSuspended);
}

// A null payload or one without URLs gives an empty list. Remote URLs and paths that are not
// regular files, such as folders or missing files, are dropped. Example: a local file URL for
// /tmp/a.wav plus an http URL gives just "/tmp/a.wav".
QStringList BaseTreeView::localFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        if (info.isFile())
            paths << info.absoluteFilePath();
    }
    return paths;
}

}
