// Command queueing and drag bookkeeping of the Audio page's lists.
#include "gui/AudioTreeView.h"

#include "comm/FileCopyCommand.h"
#include "comm/FileCopyCommandResult.h"
#include "comm/AudioWorker.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QHeaderView>

namespace qel::vkpr::gui {

AudioTreeView::AudioTreeView(QWidget *parent) : BaseTreeView(parent)
{
    // The view shows its own item model member; subclasses fill items.
    setModel(&items);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Drops default to copying, not moving.
    setDefaultDropAction(Qt::CopyAction);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
}

void AudioTreeView::startDrag(Qt::DropActions actions)
{
    // dragEnded follows once the base startDrag has returned, whatever the drag's result, so
    // listeners re-enable what dragStarted disabled.
    emit dragStarted();
    BaseTreeView::startDrag(actions);
    emit dragEnded();
}

void AudioTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag that started in this same list is refused, so a list never drops onto itself; other
    // sources pass only when accepts() takes their data.
    if (event->source() != this && accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AudioTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this && accepts(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AudioTreeView::queue(comm::FileCopyCommand *command, const QString &title)
{
    // Without a worker the command is deleted here and nothing is emitted; either way the caller
    // gives up the command.
    if (!audioWorker) {
        delete command;
        return;
    }
    command->setInfo(title);
    auto wire = [this](comm::AbstractCommand *c) {
        connect(c, &comm::AbstractCommand::started, this, &BaseTreeView::commandStarted);
        connect(c, &comm::AbstractCommand::progress, this, &BaseTreeView::emitCommandProgress);
        connect(c, qOverload<QVariant>(&comm::AbstractCommand::finished), this, [this](const QVariant &value) {
            emit commandFinished(value);
            const auto result = value.value<comm::FileCopyCommandResult>();
            // NoError and Cancelled end quietly; any other result is reported with its source.
            if (result.result != comm::CommandErrorCode::NoError && result.result != comm::CommandErrorCode::Cancelled)
                emit notifyError(result.result, result.source);
            // Every end, including errors and cancels, asks every list to reload.
            emit allReloadRequired();
        });
        relayControlTo(c);
    };
    // The wiring is handed to the worker with the command; newCommandRegistered follows once queue
    // returns.
    audioWorker->queue(command, wire);
    emit newCommandRegistered();
}

}
