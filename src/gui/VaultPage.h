// The Vault page: the snapshots kept on this computer (newest first), one opened to its areas, the
// differences between two of them or between one and the keyboard now, and a keyboard pane that
// takes areas dragged from the opened snapshot like any file.
#pragma once

#include <QVariant>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;

namespace qel::vkpr::comm {
class KeyboardCommunicator;
class SnapshotTaker;
}

namespace qel::vkpr::data {
class KeyboardInfo;
}

namespace qel::vkpr::file {
class SnapshotRecord;
class Vault;
}

namespace qel::vkpr::gui {

class CommandProgressIndicator;
class DataCategoryComboBox;
class KeyboardTreeView;
class SnapshotAreaView;
class SnapshotExporter;

class VaultPage : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(VaultPage)

public:
    enum ListColumn { DateColumn, ModelColumn, AreasColumn, SizeColumn };

    explicit VaultPage(QWidget *parent = nullptr);
    ~VaultPage() override;

    void setCommunicator(comm::KeyboardCommunicator *communicator);
    // The panel's Cancel reaches a running snapshot.
    void setProgressIndicator(CommandProgressIndicator *panel);
    KeyboardTreeView *keyboardView() const { return keyboardPane; }
    SnapshotAreaView *areaView() const { return areas; }
    QTreeWidget *snapshotList() const { return list; }
    QTreeWidget *changeList() const { return changes; }
    // Shared by the page's button and the window's menu.
    QAction *takeSnapshotAction() const { return takeAction; }
    QAction *compareAction() const { return diffAction; }
    QAction *deleteAction() const { return removeAction; }
    SnapshotExporter *snapshotExporter() const { return exporter; }
    // A panel shown above the lists (the library's search).
    void setSearchPanel(QWidget *panel);

signals:
    void commandStarted(QVariant title);
    void commandProgress(int done, int total);
    void commandFinished(QVariant result);
    void newCommandRegistered();
    void cancelRequested();
    void suspendChangeRequested(bool suspended);
    // A snapshot ended; `ok` false when it failed or was cancelled.
    void snapshotFinished(bool ok);

public slots:
    // The snapshots again (and the keyboard pane's rows when a keyboard is connected).
    void reload();
    void takeSnapshot();
    // Two snapshots selected: their differences; one: between it and what the keyboard holds now
    // (which takes a snapshot first).
    void compareSelected();
    void deleteSelected();
    void showKeyboard(const qel::vkpr::data::KeyboardInfo *profile);
    void setKeyboardSideEnabled(bool enabled);

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildActions();
    void retranslate();
    void updateActions();
    void openSelected();
    void showChanges(const file::SnapshotRecord &older, const file::SnapshotRecord &newer);
    void onSnapshotFinished();
    QStringList selectedIds() const;
    file::Vault &vault();

    comm::KeyboardCommunicator *keyboardCommunicator = nullptr;
    std::unique_ptr<file::Vault> currentVault;
    comm::SnapshotTaker *taker = nullptr;
    QString compareWith;  // the snapshot to compare with the one being taken
    bool keyboardSide = false;

    QAction *takeAction = nullptr;
    QAction *diffAction = nullptr;
    QAction *removeAction = nullptr;
    SnapshotExporter *exporter = nullptr;
    QToolButton *exportButton = nullptr;
    QVBoxLayout *searchSlot = nullptr;
    QTreeWidget *list = nullptr;
    SnapshotAreaView *areas = nullptr;
    QLabel *changesTitle = nullptr;
    QTreeWidget *changes = nullptr;
    QLabel *notice = nullptr;
    DataCategoryComboBox *categories = nullptr;
    KeyboardTreeView *keyboardPane = nullptr;
};

}
