/*
 * Keeps the copy marks on a keyboard pane's rows up to date: each row's name item gets a state, a
 * tooltip and an accessible description, and its area item gets an icon. Rows are marked when they
 * are inserted, when a data change reaches the name column, and all at once after a library scan.
 * The copy index is loaded only when it was never loaded, or when the keyboard model or the shown
 * category differs from the one it was loaded for. The marking flag stops the item changes made
 * here from marking rows again through dataChanged.
 */
#include "KeyboardCopyMarks.h"

#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "gui/KeyboardTreeView.h"
#include "gui/LibraryPanel.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QStyle>

namespace qel::vkpr::gui {

KeyboardCopyMarks::KeyboardCopyMarks(KeyboardTreeView *pane, LibraryPanel *panel)
    : QObject(pane)
    , view(pane)
    , library(panel)
{
    QStandardItemModel *model = pane->areaModel();
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { markRows(first, last); });
    connect(model, &QAbstractItemModel::dataChanged, this, &KeyboardCopyMarks::onDataChanged);
    if (panel)
        connect(panel, &LibraryPanel::scanFinished, this, &KeyboardCopyMarks::refresh);
}

void KeyboardCopyMarks::refresh()
{
    // Clearing loaded makes markRows read the index again, even for the same model and category;
    // on an empty pane the range is 0 to -1, so only the index is read.
    loaded = false;
    if (view)
        markRows(0, view->areaModel()->rowCount() - 1);
}

void KeyboardCopyMarks::onDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!marking && topLeft.column() <= KeyboardTreeView::NameColumn && bottomRight.column() >= KeyboardTreeView::NameColumn)
        markRows(topLeft.row(), bottomRight.row());
}

void KeyboardCopyMarks::markRows(int first, int last)
{
    if (!view || marking)
        return;
    // Another keyboard may have been connected, or another category shown, since the index was read.
    const data::DataCategory *category = view->category();
    const QString model = data::KeyboardInfo::currentModelName().trimmed();
    const QString key = category ? category->upperName() : QString();
    // Without a library or its index, loaded stays false and every row's state stays unknown.
    if (library && library->libraryIndex() && (!loaded || model != copies.model() || key != copies.category())) {
        copies.load(*library->libraryIndex(), model, key);
        loaded = true;
    }
    const data::AreaRows &rows = view->areaRows();
    QStandardItemModel *items = view->areaModel();
    marking = true;
    for (int row = qMax(first, 0); row <= last && row < items->rowCount(); ++row) {
        QStandardItem *area = items->item(row, KeyboardTreeView::AreaColumn);
        QStandardItem *name = items->item(row, KeyboardTreeView::NameColumn);
        if (!area || !name)
            continue;
        // Rows past the area layout, such as the single empty row the pane shows when it has
        // nothing to list, get no mark.
        const file::KeyboardCopies::State state = category && row < rows.rowCount() && loaded
            ? copies.stateOf(category->upperName(), rows.areaNumber(row), name->text())
            : file::KeyboardCopies::Unknown;
        QString text;
        QIcon icon;
        if (state == file::KeyboardCopies::OnComputer) {
            text = tr("The latest snapshot or receive saw this data here, and an identical copy is on this computer");
            icon = QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton);
        } else if (state == file::KeyboardCopies::OnlyInVault) {
            text = tr("The latest snapshot or receive saw this data here; it is only in the Vault, with no identical copy on this computer");
            icon = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
        }
        const QVariant mark = state == file::KeyboardCopies::Unknown ? QVariant() : QVariant(int(state));
        // A row whose mark has not changed is left as it is, so its tooltip, description and icon
        // are not set again.
        if (name->data(StateRole) == mark)
            continue;
        name->setData(mark, StateRole);
        name->setToolTip(text);
        name->setData(text.isEmpty() ? QVariant() : QVariant(text), Qt::AccessibleDescriptionRole);
        area->setIcon(icon);
    }
    marking = false;
}

}
