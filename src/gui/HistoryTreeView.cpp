// The kept files of one category, newest first; dragged out as local files.
#include "gui/HistoryTreeView.h"

#include "data/AllDataCategory.h"
#include "data/DataCategory.h"
#include "file/HistoryFolder.h"
#include "gui/NameColumnFit.h"

#include <QDrag>
#include <QEvent>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QStandardItemModel>
#include <QUrl>

namespace qel::vkpr::gui {

// The model is a child of the view and is deleted with it. The pane only drags out, and it starts
// empty because no category is set.
HistoryTreeView::HistoryTreeView(QWidget *parent)
    : QTreeView(parent)
    , items(new QStandardItemModel(this))
{
    setModel(items);
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    NameColumnFit::apply(this, NameColumn);
    reload(nullptr);
}

// Paths follow row order and are read from the Kept column's path role.
QStringList HistoryTreeView::shownPaths() const
{
    QStringList paths;
    for (int row = 0; row < items->rowCount(); ++row)
        paths << items->item(row, KeptColumn)->data(PathRole).toString();
    return paths;
}

// The history folder is re-read for the category already shown.
void HistoryTreeView::reload()
{
    reload(current);
}

void HistoryTreeView::reload(const data::DataCategory *category)
{
    current = category;
    items->clear();
    items->setHorizontalHeaderLabels({tr("Kept"), tr("Area"), tr("Data Name"), tr("Size")});
    // A null or all-data category leaves only the headers.
    if (!category || category == data::AllDataCategory::instance())
        return;
    // Listed whether keeping is on or not: what was kept stays until the size bound removes it.
    const QLocale locale;
    for (const file::HistoryFolder::Entry &entry : file::HistoryFolder::fromSettings(true).entries(category)) {
        // Each row keeps its file path in the Kept cell, both as the path role and as the tooltip;
        // the size text follows the default locale.
        auto *kept = new QStandardItem(category->smallIcon(), entry.when.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        kept->setData(entry.path, PathRole);
        kept->setToolTip(entry.path);
        auto *area = new QStandardItem(QString::number(entry.areaNumber));
        area->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *size = new QStandardItem(locale.formattedDataSize(entry.size));
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        items->appendRow({kept, area, new QStandardItem(entry.dataName), size});
    }
}

QMimeData *HistoryTreeView::selectionMimeData() const
{
    QList<QUrl> urls;
    // selectedRows gives one index per selected row, so each file appears once. With no selection
    // the result is null and no drag starts.
    for (const QModelIndex &index : selectionModel()->selectedRows(KeptColumn))
        urls << QUrl::fromLocalFile(index.data(PathRole).toString());
    if (urls.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    return mime;
}

void HistoryTreeView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        items->setHorizontalHeaderLabels({tr("Kept"), tr("Area"), tr("Data Name"), tr("Size")});
    QTreeView::changeEvent(event);
}

void HistoryTreeView::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions)
    QMimeData *mime = selectionMimeData();
    if (!mime)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // Always a copy, so the kept files stay in History, and the QDrag takes ownership of the
    // payload.
    drag->exec(Qt::CopyAction);
}

}
