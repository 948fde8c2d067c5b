// A pane that shows data held on the keyboard (or a card) rather than on the computer.
#include "gui/RemoteTreeView.h"

namespace qel::vkpr::gui {

RemoteTreeView::RemoteTreeView(QWidget *parent)
    : BaseTreeView(parent)
{
    // Rows stand for fixed memory areas: they are never moved or sorted.
    setSortingEnabled(false);
    setDragDropMode(QAbstractItemView::DragDrop);
}

}
