// The keyboard actions of the window, one QAction each, shared by the menu bar, the Transfer page's
// buttons, both panes' context menus and their keys (Enter, Delete, Menu, Shift+F10). Each runs
// the same code as the drag it stands for.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QPoint;
class QTabWidget;
class QAbstractItemView;
class QWidget;

namespace qel::vkpr::gui {

class BackupPage;
class HistoryTreeView;
class KeyboardTreeView;
class PcTreeView;
class ReloadButton;

class TransferActions : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(TransferActions)

public:
    struct Panes
    {
        PcTreeView *files = nullptr;
        HistoryTreeView *history = nullptr;
        QTabWidget *fileTabs = nullptr;  // Folder and History
        KeyboardTreeView *keyboard = nullptr;
        BackupPage *backup = nullptr;
        ReloadButton *reload = nullptr;
    };

    // `window` parents the actions and the questions.
    TransferActions(const Panes &panes, QWidget *window);

    QAction *sendAction() const { return send; }
    QAction *receiveAction() const { return receive; }
    QAction *deleteAction() const { return remove; }
    QAction *backUpAction() const { return backUp; }
    QAction *restoreAction() const { return restore; }
    QAction *reloadAction() const { return reload; }
    QList<QAction *> keyboardMenuActions() const;

    // The context menu of a pane, opened at `pos` (viewport coordinates); null for other widgets.
    QMenu *openContextMenu(QAbstractItemView *view, const QPoint &pos);

public slots:
    void setConnected(bool connected);
    // One place decides what is enabled.
    void updateActions();

    // Selected files (of the Folder or History tab) to the keyboard pane's current or first free area.
    void sendSelection();
    // Selected keyboard areas into the data folder.
    void receiveSelection();
    // Selected keyboard areas erased, after a question naming each.
    void deleteSelection();
    void backUpKeyboard();
    // The Backup page's selected file when that page is shown, else a file chosen in the backup folder.
    void restoreKeyboard();

signals:
    // A sentence for the status bar when an action could not start.
    void outcomeReported(QString sentence);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *makeAction(const QString &name, const QString &text, const QString &toolTip,
                        void (TransferActions::*slot)());
    QStringList sourcePaths() const;
    static void selectCurrentIfNone(QAbstractItemView *view);
    QAbstractItemView *viewOf(QObject *watched) const;

    Panes panes;
    QWidget *window;
    QAction *send;
    QAction *receive;
    QAction *remove;
    QAction *backUp;
    QAction *restore;
    QAction *reload;
    bool connected = false;
};

}
