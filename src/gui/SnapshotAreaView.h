// One opened snapshot: its areas per category, as the keyboard pane shows a category's rows. An
// area dragged out becomes the user data file a receive of it writes (in a private folder), so
// that a drop on the keyboard pane sends it like any file.
#pragma once

#include "file/ScratchFolder.h"
#include "file/SnapshotRecord.h"

#include <QTreeWidget>

#include <memory>

class QMimeData;

namespace qel::vkpr::file {
class Vault;
}

namespace qel::vkpr::gui {

class SnapshotAreaView : public QTreeWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(SnapshotAreaView)

public:
    enum Column { AreaColumn, NameColumn, SizeColumn };

    explicit SnapshotAreaView(QWidget *parent = nullptr);
    ~SnapshotAreaView() override;

    void setVault(const file::Vault *vault) { store = vault; }
    // Shows `record` (an empty record shows nothing).
    void open(const file::SnapshotRecord &record);
    const file::SnapshotRecord &record() const { return shown; }
    // The item of an area, or null.
    QTreeWidgetItem *itemFor(const data::DataCategory *category, int areaNumber) const;
    // What a drag of the selected areas carries: their files' URLs; null (with an error box) when a
    // file cannot be written.
    QMimeData *dragData();

signals:
    void notifyError(QString text);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void changeEvent(QEvent *event) override;

private:
    const file::Vault *store = nullptr;
    file::SnapshotRecord shown;
    std::unique_ptr<file::ScratchFolder> staging;  // files made for drags, removed with the view
    int drags = 0;
};

}
