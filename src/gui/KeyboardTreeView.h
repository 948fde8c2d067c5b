// The keyboard pane: one row per area (or bank, or set) of the shown category, listed lazily, with
// the category's memory use, files dropped on a row sent to it, and selected areas cleared.
#pragma once

#include "comm/CommandErrorCode.h"
#include "data/AreaRows.h"
#include "file/SendPlan.h"
#include "gui/RemoteTreeView.h"

#include <QHash>
#include <QSet>
#include <QTimer>

class QStandardItemModel;
class QMimeData;

namespace qel::vkpr::data {
class DataCategory;
class DataPackage;
}

namespace qel::vkpr::comm {
class AreaDeleteSeries;
class SendSeries;
}

namespace qel::vkpr::etc {
class GenericChecker;
}

namespace qel::vkpr::gui {

class KeyboardTreeView : public RemoteTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY(KeyboardTreeView)

public:
    static const char *const loadingText; // "<Loading>": not asked yet
    static const char *const queuedText;  // "<Queued>": a send or clear waits for its turn
    static const char *const errorText;   // "<Error>": the keyboard did not answer
    static constexpr int loadDelayMs = 100;
    static constexpr int loadMargin = 5;
    enum Column { AreaColumn = 0, NameColumn = 1, SizeColumn = 2 };

    explicit KeyboardTreeView(QWidget *parent = nullptr);

    // Asked before a send overwrites an occupied area; without one, occupied areas are left alone.
    void setReplaceChecker(etc::GenericChecker *checker) { replaceChecker = checker; }
    const data::DataCategory *category() const { return current; }
    const data::AreaRows &areaRows() const { return rows; }
    QStandardItemModel *areaModel() const { return model; }
    QString rowText(int row, int column = NameColumn) const;

    // What a drop of files on `row` does: the i-th file goes to row + i, all in one batch; a bank or
    // set file goes out as one series (asked about once, all members or an error).
    void sendFiles(int row, const QStringList &paths);

    // A selected row whose area holds data, with what it is called on the keyboard.
    struct SelectedArea
    {
        int row = 0;
        int areaIndex = 0;
        QString title;  // "Rhythm 5", "Registration Bank 2"
        QString name;   // the data name the row shows
    };
    // The selected rows that hold data and are not waiting for a send or delete, top to bottom.
    QList<SelectedArea> selectedDataAreas() const;
    // The row a send without a drop goes to: the current row, else the first empty area; -1: none.
    int sendTargetRow() const;

signals:
    void commandCancelDisableRequired();
    void areaDeleteFinished();
    // What a send replaced or a delete erased was kept in the History folder.
    void keptInHistory(QString path);
    // One sentence about a finished send or delete, for the status bar.
    void outcomeReported(QString sentence);
    void notifyMemoryDisplayRequired(bool shown);
    void notifyCategoryCurrentMemory(int percent);
    void notifyCategoryTotalMemory(int total);
    void notifyCategoryMemoryOk();
    void notifyCategoryMemoryError();
    void requireCategoryMemoryReset();

public slots:
    void reload(const qel::vkpr::data::DataCategory *category);
    void reload();
    // Each item's file goes to its category and area as if dropped there; items this keyboard has
    // no area for are named to the user.
    void applyDataPackage(const qel::vkpr::data::DataPackage *package);
    void clearSelectedArea();
    void sendToTrash();
    void reloadMemoryBar(const qel::vkpr::data::DataCategory *category, bool notGet = false);
    void clearIgnoreRow();
    void onStartBulkSend(QVariant info);
    void onFinishBulkSend(QVariant result);
    void onStartAreaClear(QVariant info);
    void onFinishAreaClear(QVariant result);
    void onFinishAreaDataLoad(QVariant result);
    void onFinishCategoryMemoryLoad(QVariant result);
    void areaDataLoadTimerSlot();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyHeaderLabels();
    bool isConnected() const;
    bool acceptsDropAt(const QPoint &pos, const QMimeData *mime) const;
    void setRow(int row, const QString &name, const QString &size, bool icon);
    void describeRow(int row);
    void requestArea(int row, int priority);
    void requestGroupSizes(int row);
    void showGroupSizes(int row, const QList<unsigned> &sizes);
    void markPending(int categoryNumber, int area, int delta);
    bool isRowPending(int row) const;
    void refreshRow(int categoryNumber, int area);
    void sendToCategory(const data::DataCategory *category, const data::AreaRows &areaRows, int row,
                        const QStringList &paths);
    void startSeries(const data::DataCategory *category, const file::SendPlan::FileSend &send);
    void onSeriesFinished(comm::SendSeries *series, const QString &oldName);
    void onDeleteSeriesFinished(comm::AreaDeleteSeries *series, const QString &oldName);
    QString titleOf(int categoryNumber, int area, bool group) const;
    // The row's data name, or empty when it holds none or is not known yet.
    QString shownName(int row) const;
    // What a failed keep tells the user: the area and why; nothing was replaced.
    void reportNotKept(int categoryNumber, int area, bool group, comm::CommandErrorCode::T error);

    QStandardItemModel *model;
    const data::DataCategory *current = nullptr;
    data::AreaRows rows;
    // Sends and clears queued but not started, by category number and area index.
    QHash<int, QHash<int, int>> pending;
    QSet<int> ignoreRows;
    QSet<int> requestedRows;
    QTimer loadTimer;
    etc::GenericChecker *replaceChecker = nullptr;
    quint64 generation = 0;
};

}
