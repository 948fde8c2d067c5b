// Sorts the computer panes' file lists: names with a leading number by that number, sizes by value.
#pragma once

#include <QSortFilterProxyModel>

namespace qel::vkpr::gui {

class LocalTreeViewSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_DISABLE_COPY(LocalTreeViewSortFilterProxyModel)

public:
    // The source model keeps each size in bytes under this role; the shown text is for people.
    static constexpr int SizeRole = Qt::UserRole + 2;

    explicit LocalTreeViewSortFilterProxyModel(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

}
