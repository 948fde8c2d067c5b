// Column widths of the window's lists, set by hand: a header's own modes cannot both fit contents and
// give way when the list is narrower than its contents.
#include "gui/NameColumnFit.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

namespace qel::vkpr::gui {

void NameColumnFit::apply(QTreeView *view, int nameColumn)
{
    new NameColumnFit(view, nameColumn);
}

NameColumnFit::NameColumnFit(QTreeView *view, int nameColumn) : QObject(view), view(view), nameColumn(nameColumn)
{
    QHeaderView *header = view->header();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    view->setTextElideMode(Qt::ElideMiddle);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->viewport()->installEventFilter(this);
    // After the rows change, once the view has taken them in.
    const auto later = [this] { QTimer::singleShot(0, this, &NameColumnFit::fit); };
    connect(header, &QHeaderView::sectionCountChanged, this, later);
    if (view->model()) {
        connect(view->model(), &QAbstractItemModel::modelReset, this, later);
        connect(view->model(), &QAbstractItemModel::rowsInserted, this, later);
        connect(view->model(), &QAbstractItemModel::dataChanged, this, later);
        connect(view->model(), &QAbstractItemModel::layoutChanged, this, later);
    }
    later();
}

bool NameColumnFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == view->viewport() && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

void NameColumnFit::fit()
{
    QHeaderView *header = view->header();
    const int count = header->count();
    if (fitting || count == 0)
        return;
    fitting = true;
    const int width = view->viewport()->width();
    // The name keeps room for a few letters; the other columns give way first.
    const int smallest = qMax(header->minimumSectionSize(), view->fontMetrics().averageCharWidth() * 8);
    QVector<int> wanted(count, 0);
    int others = 0;
    for (int column = 0; column < count; ++column) {
        if (column == nameColumn || header->isSectionHidden(column))
            continue;
        // Through the base, where it is public; the tree's own measure answers.
        const QAbstractItemView *items = view;
        wanted[column] = qMax(items->sizeHintForColumn(column), header->sectionSizeHint(column));
        others += wanted[column];
    }
    const int room = qMax(0, width - qMin(smallest, width));
    for (int column = 0; column < count; ++column) {
        if (column == nameColumn || header->isSectionHidden(column))
            continue;
        // Narrower than the contents only when the name already has no more to give.
        const int size = others <= room ? wanted[column] : int(qint64(wanted[column]) * room / others);
        header->resizeSection(column, qMax(size, 1));
    }
    if (nameColumn < count)
        header->resizeSection(nameColumn, qMax(smallest, width - qMin(others, room)));
    fitting = false;
}

}
