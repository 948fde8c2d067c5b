// What a package holds, by category or all together; files dropped on an area compose it.
#include "gui/PackageContentsView.h"

#include "data/AreaRows.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/FileResult.h"
#include "file/PackageFile.h"
#include "file/SendPlan.h"
#include "gui/MessageDialog.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QStandardItemModel>

namespace qel::vkpr::gui {

// The view creates its own QStandardItemModel as a child, so the model lives as long as the view;
// reload() empties and refills it rather than replacing it.
PackageContentsView::PackageContentsView(QWidget *parent)
    : QTreeView(parent)
    , items(new QStandardItemModel(this))
{
    setModel(items);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // Every cell is rebuilt from the package on each reload, so a typed edit would vanish; names
    // change only through placeFiles and removeSelected.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
}

void PackageContentsView::setMode(Mode newMode)
{
    mode = newMode;
    reload();
}

void PackageContentsView::setPackage(file::PackageFile *shown, const data::KeyboardInfo *keyboard)
{
    package = shown;
    profile = keyboard;
    reload();
}

void PackageContentsView::setCategory(const data::DataCategory *category)
{
    current = category;
    reload();
}

// The model is always cleared first, so with no package or no keyboard the view ends up empty.
// Each cell carries the category's upper name under KeyRole and the row index under AreaRole;
// AreaRole is the row, not the shown area number, so row 0 may display areaNumber(0) as, say, 1
// while still storing 0.
void PackageContentsView::reload()
{
    items->clear();
    if (!package || !profile)
        return;
    const auto item = [](const QString &text, const QString &key, int area) {
        auto *cell = new QStandardItem(text);
        cell->setData(key, KeyRole);
        cell->setData(area, AreaRole);
        return cell;
    };
    // In this mode every row of the category is listed, filled or not, so an empty area still has
    // a row to drop files on; in the other mode only filled rows appear.
    if (mode == Mode::CurrentCategory) {
        items->setHorizontalHeaderLabels({tr("Area"), tr("Data Name")});
        // With no category chosen, only the headers are shown.
        if (!current)
            return;
        const data::AreaRows rows(profile, current);
        const QString key = current->upperName();
        for (int row = 0; row < rows.rowCount(); ++row) {
            const file::PackageFile::Element *element = package->element(key, row);
            QStandardItem *name = item(element ? element->name : QString(), key, row);
            if (element)
                name->setIcon(current->smallIcon());
            items->appendRow({item(QString::number(rows.areaNumber(row)), key, row), name});
        }
        return;
    }
    items->setHorizontalHeaderLabels({tr("Category"), tr("Area"), tr("Data Name")});
    // In the keyboard's category order, so that it reads like the keyboard's own lists.
    for (const data::CategoryAreas &areas : profile->categoryAreas()) {
        if (!areas.category)
            continue;
        const QString key = areas.category->upperName();
        const data::AreaRows rows(profile, areas.category);
        for (int row = 0; row < rows.rowCount(); ++row) {
            const file::PackageFile::Element *element = package->element(key, row);
            if (!element)
                continue;
            items->appendRow({item(areas.category->translatedName(), key, row),
                              item(QString::number(rows.areaNumber(row)), key, row),
                              item(element->name, key, row)});
        }
    }
}

// Nothing is placed outside the single-category mode. Files past the last row are dropped without
// a message: with 10 rows, 3 files dropped at row 8 fill rows 8 and 9 and the third is ignored. A
// refused file leaves its own row unchanged, and the next file still goes to row + i, so the rows
// keep their spacing. The view is rebuilt and the signal sent once, after the loop.
bool PackageContentsView::placeFiles(int row, const QStringList &paths)
{
    if (!package || !profile || !current || mode != Mode::CurrentCategory)
        return false;
    const data::AreaRows rows(profile, current);
    bool changed = false;
    for (int i = 0; i < paths.size() && row + i < rows.rowCount(); ++i) {
        // Checked as the keyboard of the package's model would check it, so that a file it would
        // refuse never gets into the package.
        const int result = file::SendPlan::prepareFile(current, package->modelName, paths.at(i)).result;
        if (result != file::FileResult::Success) {
            MessageDialog::request(MessageDialog::codeForFileResult(result), QFileInfo(paths.at(i)).fileName());
            continue;
        }
        package->setElement(current->upperName(), row + i, paths.at(i));
        changed = true;
    }
    if (changed) {
        reload();
        emit packageChanged();
    }
    return changed;
}

// Works in both modes, since every cell holds its key and row. The `|| changed` order calls
// removeElement for every selected row, even after an earlier one succeeded. The reload comes
// after the loop because clearing the model would leave the selected indexes pointing at nothing.
bool PackageContentsView::removeSelected()
{
    if (!package || !selectionModel())
        return false;
    bool changed = false;
    for (const QModelIndex &index : selectionModel()->selectedRows())
        changed = package->removeElement(index.data(KeyRole).toString(), index.data(AreaRole).toInt()) || changed;
    if (changed) {
        reload();
        emit packageChanged();
    }
    return changed;
}

// Only local URLs that name existing regular files are kept, so folders and remote URLs are left
// out; a null or URL-less mime gives an empty list.
QStringList PackageContentsView::localFiles(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile())
            paths << url.toLocalFile();
    }
    return paths;
}

// Unlike dragEnterEvent, this also requires the pointer to be over an existing row, because the
// row under it picks the first area filled.
bool PackageContentsView::acceptsDropAt(const QPoint &pos, const QMimeData *mime) const
{
    return mode == Mode::CurrentCategory && package && current && indexAt(pos).isValid()
        && !localFiles(mime).isEmpty();
}

void PackageContentsView::dragEnterEvent(QDragEnterEvent *event)
{
    if (mode == Mode::CurrentCategory && package && current && !localFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void PackageContentsView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base view runs first so it still updates its own drag handling; the decision below then
    // overrides whatever it chose.
    QTreeView::dragMoveEvent(event);
    if (acceptsDropAt(event->pos(), event->mimeData())) {
        // A copy, because the package takes the file by its path and the file stays where it is.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void PackageContentsView::dropEvent(QDropEvent *event)
{
    if (!acceptsDropAt(event->pos(), event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The row under the pointer is where the first file goes, and the remaining files fill the
    // rows below it.
    placeFiles(indexAt(event->pos()).data(AreaRole).toInt(), localFiles(event->mimeData()));
}

void PackageContentsView::keyPressEvent(QKeyEvent *event)
{
    // Both keys remove, and the event is accepted even when nothing was removed, so the base view
    // never acts on them.
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        removeSelected();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

}
