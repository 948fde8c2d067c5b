// The computer pane of the Backup page.
#include "gui/BackupFileTreeView.h"

#include "comm/KeyboardCommunicator.h"
#include "data/AllDataCategory.h"
#include "gui/KeyboardPictureLabel.h"

#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>

namespace qel::vkpr::gui {

BackupFileTreeView::BackupFileTreeView(QWidget *parent)
    : PcTreeView(parent)
{
    // Backup files are listed with their dates.
    setDateShown(true);
    // Dated names are long; the size column takes what is left.
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
}

QString BackupFileTreeView::selectedPath() const
{
    // Rows are read from the name column, whose PathRole holds the full path.
    const QModelIndexList rows = selectionModel()->selectedRows(NameColumn);
    return rows.isEmpty() ? QString() : rows.first().data(PathRole).toString();
}

void BackupFileTreeView::showBackups()
{
    // With no folder set nothing is listed, and an earlier listing is left as it is.
    if (directoryPath().isEmpty())
        return;
    // Files are filtered by the patterns of every data category.
    reload(directory(), data::DataCategory::fileFilters(data::AllDataCategory::instance()));
}

bool BackupFileTreeView::isWholeKeyboard(const QMimeData *mime) const
{
    // The picture's format alone is not enough: without a communicator, or with the keyboard
    // disconnected, the drag is refused.
    return mime && mime->hasFormat(KeyboardPictureLabel::MimeType) && communicator() && communicator()->isConnected();
}

// Only the keyboard picture is taken; areas of the Transfer page and outside files are not.
void BackupFileTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (isWholeKeyboard(event->mimeData())) {
        // The drop action is forced to copy, whatever the source proposed.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void BackupFileTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    if (isWholeKeyboard(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void BackupFileTreeView::dropEvent(QDropEvent *event)
{
    // Checked again at drop time, as the keyboard may have disconnected since the last move event.
    if (!isWholeKeyboard(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The page connected to this signal starts the backup; the view itself writes nothing.
    emit wholeKeyboardDropped();
}

}
