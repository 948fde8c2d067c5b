// A computer pane: the user data files of the shown category in one folder, sorted naturally;
// keyboard areas dropped on it are received and written there as files.
#pragma once

#include "file/ReceivedGroup.h"
#include "gui/BaseTreeView.h"

#include <QDir>
#include <QFileInfoList>
#include <QIcon>
#include <QItemSelection>

class QStandardItemModel;
class QMimeData;

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::gui {

class LocalTreeViewSortFilterProxyModel;

class LocalTreeView : public BaseTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(LocalTreeView)

public:
    enum Column { NameColumn = 0, SizeColumn = 1, DateColumn = 2 };
    static constexpr int PathRole = Qt::UserRole + 1;

    explicit LocalTreeView(QWidget *parent = nullptr);

    // The folder listed and written to; an empty path means none (nothing listed or received).
    virtual QString directoryPath() const;
    QDir directory() const { return QDir(directoryPath()); }
    void setDirectory(const QString &path);
    const data::DataCategory *category() const { return current; }
    // The file names as listed, top to bottom.
    QStringList shownFileNames() const;
    // The paths of the selected files, top to bottom.
    QStringList selectedPaths() const;
    // A third column with each file's last change (the backup list).
    void setDateShown(bool shown);

    // What a drop of keyboard areas does: one receive per area (per member of a bank or set).
    // False, and nothing queued, when the folder does not take new files.
    bool receiveAreas(const data::DataCategory *category, const QList<int> &areaIndexes);

signals:
    void selected(QString fileName);
    void fileDeleted();
    void fileRenamed();
    // A received file was written; `path` differs from the name the rules gave when that was taken.
    void fileWritten(QString path);
    // One sentence about a finished receive, for the status bar.
    void outcomeReported(QString sentence);

public slots:
    void reload(const qel::vkpr::data::DataCategory *category);
    void reload(const QFileInfoList &files, const QIcon &icon);
    void reload(const QDir &dir, const QStringList &fileNameFilters);
    void reload();
    void deleteSelectedFile();
    void sendToTrash();
    void emitCommandTitle(QVariant info);
    void emitSelectedFileName(const QItemSelection &selected, const QItemSelection &deselected);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void changeEvent(QEvent *event) override;

private:
    void applyHeaderLabels();
    struct ReceiveJob
    {
        const data::DataCategory *category = nullptr;
        int area = 0;      // the keyboard's area index (a member area for a bank or set)
        int groupSize = 0; // members per bank or set; 0 for other categories
    };

    bool acceptsDrop(const QMimeData *mime) const;
    QStringList filesFromElsewhere(const QMimeData *mime) const;
    bool folderAcceptsFiles() const;
    void onFinishBulkReceive(const ReceiveJob &job, const QVariant &result);
    void writeReceived(const ReceiveJob &job, const QByteArray &data, const QString &areaName);

    QStandardItemModel *model;
    LocalTreeViewSortFilterProxyModel *proxy;
    QString folder;
    bool dateShown = false;
    const data::DataCategory *current = nullptr;
    file::ReceivedGroup receivedGroup;
};

}
