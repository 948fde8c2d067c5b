// Column sizing shared by the window's lists.
#include "gui/NameColumnFit.h"

#include <QHeaderView>
#include <QTreeView>

namespace qel::vkpr::gui {

void NameColumnFit::apply(QTreeView *view, int nameColumn)
{
    QHeaderView *header = view->header();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setStretchLastSection(false);
    view->setTextElideMode(Qt::ElideMiddle);
    // A section's own mode goes with the section: a model that brings its columns anew needs it again.
    const auto stretchName = [header, nameColumn] {
        if (nameColumn < header->count())
            header->setSectionResizeMode(nameColumn, QHeaderView::Stretch);
    };
    QObject::connect(header, &QHeaderView::sectionCountChanged, header, stretchName);
    stretchName();
}

}
