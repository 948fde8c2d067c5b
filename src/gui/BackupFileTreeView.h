// The computer pane of the Backup page: the backup files of the main data folder. The keyboard
// picture dropped on it asks for a backup into that folder.
#pragma once

#include "gui/PcTreeView.h"

namespace qel::vkpr::gui {

class BackupFileTreeView : public PcTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(BackupFileTreeView)

public:
    explicit BackupFileTreeView(QWidget *parent = nullptr);

    // The first selected file; empty when none is selected.
    QString selectedPath() const;

signals:
    void wholeKeyboardDropped();

public slots:
    void showBackups();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool isWholeKeyboard(const QMimeData *mime) const;
};

}
