// The History view of the Transfer page: what sends replaced and deletes erased in the shown
// category, newest first, with when it was kept and the area it came from. Its files are dragged
// onto the keyboard pane like any other file.
#pragma once

#include <QTreeView>

class QMimeData;
class QStandardItemModel;

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::gui {

class HistoryTreeView : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(HistoryTreeView)

public:
    enum Column { KeptColumn = 0, AreaColumn = 1, NameColumn = 2, SizeColumn = 3 };
    static constexpr int PathRole = Qt::UserRole + 1;

    explicit HistoryTreeView(QWidget *parent = nullptr);

    // The kept files as listed, top to bottom.
    QStringList shownPaths() const;
    // What a drag of the selected files carries: their local file URLs; null when none is selected.
    QMimeData *selectionMimeData() const;

public slots:
    void reload(const qel::vkpr::data::DataCategory *category);
    void reload();

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void changeEvent(QEvent *event) override;

private:
    QStandardItemModel *items;
    const data::DataCategory *current = nullptr;
};

}
