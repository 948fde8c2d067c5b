// The areas of an opened snapshot, and dragging them out as files.
#include "gui/SnapshotAreaView.h"

#include "data/AreaRows.h"
#include "data/DataCategory.h"
#include "file/SnapshotFiles.h"
#include "file/Vault.h"

#include <QDrag>
#include <QEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

namespace qel::vkpr::gui {

namespace {

// Only area rows carry this role; it holds the position in `shown.areas`, which is how itemFor and
// dragData find an item's area again.
const int AreaRole = Qt::UserRole + 1;  // index into the record's areas

}

SnapshotAreaView::SnapshotAreaView(QWidget *parent) : QTreeWidget(parent)
{
    setColumnCount(3);
    setHeaderLabels({tr("Area"), tr("Name"), tr("Size")});
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
}

SnapshotAreaView::~SnapshotAreaView() = default;

void SnapshotAreaView::open(const file::SnapshotRecord &record)
{
    // The record is copied into `shown` because the items keep only indexes into its areas.
    clear();
    shown = record;
    QTreeWidgetItem *parent = nullptr;
    const data::DataCategory *category = nullptr;
    for (int i = 0; i < record.areas.size(); ++i) {
        const file::SnapshotRecord::Area &area = record.areas.at(i);
        // A new category row starts each time the category differs from the previous area's, so
        // the rows are grouped only if the record lists each category's areas together. A category
        // that comes back later gets a second top-level row.
        if (area.category != category) {
            category = area.category;
            parent = new QTreeWidgetItem(this, {category->translatedName()});
            parent->setIcon(AreaColumn, category->smallIcon());
            // Category rows are only enabled: they cannot be selected or dragged.
            parent->setFlags(Qt::ItemIsEnabled);
            parent->setExpanded(true);
        }
        auto *item = new QTreeWidgetItem(parent, {QString::number(area.areaNumber), data::AreaRows::shownName(area.name),
                                                  data::AreaRows::shownSize(area.size)});
        item->setData(AreaColumn, AreaRole, i);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
    expandAll();
}

QTreeWidgetItem *SnapshotAreaView::itemFor(const data::DataCategory *category, int areaNumber) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *parent = topLevelItem(i);
        for (int j = 0; j < parent->childCount(); ++j) {
            QTreeWidgetItem *item = parent->child(j);
            // Linear search over every area row, matching through the stored index into `shown`;
            // null when no row matches.
            const file::SnapshotRecord::Area &area = shown.areas.at(item->data(AreaColumn, AreaRole).toInt());
            if (area.category == category && area.areaNumber == areaNumber)
                return item;
        }
    }
    return nullptr;
}

QMimeData *SnapshotAreaView::dragData()
{
    const QList<QTreeWidgetItem *> items = selectedItems();
    // Without a Vault or a selection a drag carries nothing.
    if (!store || items.isEmpty())
        return nullptr;
    // The scratch folder is made on the first drag and kept for the view's lifetime. If it is
    // invalid it is dropped again, so the next drag tries once more.
    if (!staging) {
        staging = std::make_unique<file::ScratchFolder>();
        if (!staging->isValid()) {
            staging.reset();
            emit notifyError(tr("No temporary folder for the dragged areas."));
            return nullptr;
        }
    }
    // Each drag gets a folder of its own: a file of an earlier drag still on its way stays as it is.
    const QDir dir(QDir(staging->path()).filePath(QString::number(++drags)));
    QList<QUrl> urls;
    for (QTreeWidgetItem *item : items) {
        const QVariant index = item->data(AreaColumn, AreaRole);
        // Rows without an area index are skipped, so only area rows produce files.
        if (!index.isValid())
            continue;
        QString path, error;
        // mkpath succeeds when the folder already exists. One area that fails ends the whole drag
        // with null; files already written for it stay in the folder.
        if (!QDir().mkpath(dir.path())
            || !file::SnapshotFiles::write(*store, shown, shown.areas.at(index.toInt()), dir, &path, &error)) {
            emit notifyError(error.isEmpty() ? tr("%1 cannot be written.").arg(dir.path()) : error);
            return nullptr;
        }
        urls << QUrl::fromLocalFile(path);
    }
    if (urls.isEmpty())
        return nullptr;
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    return mime;
}

void SnapshotAreaView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setHeaderLabels({tr("Area"), tr("Name"), tr("Size")});
        // Rebuilding from `shown` redraws every row in the new language, and the selection is
        // lost.
        open(shown);  // category names
    }
    QTreeWidget::changeEvent(event);
}

void SnapshotAreaView::startDrag(Qt::DropActions)
{
    QMimeData *mime = dragData();
    if (!mime)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    // exec runs until the drop ends; only copying is offered, so the staged files stay where they
    // are.
    drag->exec(Qt::CopyAction);
}

}
