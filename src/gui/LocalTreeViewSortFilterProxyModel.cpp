// Sorts the computer panes' file lists: names with a leading number by that number, sizes by value.
#include "gui/LocalTreeViewSortFilterProxyModel.h"

#include "file/FileNameOrder.h"

namespace qel::vkpr::gui {

LocalTreeViewSortFilterProxyModel::LocalTreeViewSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

bool LocalTreeViewSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (left.column() != right.column())
        return QSortFilterProxyModel::lessThan(left, right);
    if (left.column() == 0)
        return file::FileNameOrder::lessThan(left.data().toString(), right.data().toString());
    const QVariant leftSize = left.data(SizeRole);
    const QVariant rightSize = right.data(SizeRole);
    if (leftSize.isValid() && rightSize.isValid())
        return leftSize.toLongLong() < rightSize.toLongLong();
    return QSortFilterProxyModel::lessThan(left, right);
}

}
