// The keyboard actions of the window: menu, buttons, context menus and keys run the same code.
#include "gui/TransferActions.h"

#include "app/Settings.h"
#include "data/DataCategory.h"
#include "gui/BackupPage.h"
#include "gui/HistoryTreeView.h"
#include "gui/KeyboardTreeView.h"
#include "gui/MessageDialog.h"
#include "gui/PcTreeView.h"
#include "gui/ReloadButton.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QUrl>

#include <memory>

namespace qel::vkpr::gui {

TransferActions::TransferActions(const Panes &given, QWidget *parentWindow)
    : QObject(parentWindow)
    , panes(given)
    , window(parentWindow)
{
    // Object names: found by them from outside (tests, assistive technology), whatever the language.
    send = makeAction(QStringLiteral("actionSendToKeyboard"), tr("Send to Keyboard"),
                      tr("Send the selected files to the chosen keyboard area (Enter)"), &TransferActions::sendSelection);
    receive = makeAction(QStringLiteral("actionReceiveToComputer"), tr("Receive to Computer"),
                         tr("Receive the selected keyboard areas into the data folder (Enter)"),
                         &TransferActions::receiveSelection);
    remove = makeAction(QStringLiteral("actionDeleteFromKeyboard"), tr("Delete from Keyboard…"),
                        tr("Erase the selected keyboard areas (Delete)"), &TransferActions::deleteSelection);
    backUp = makeAction(QStringLiteral("actionBackUpKeyboard"), tr("Back Up Keyboard"),
                        tr("Receive the whole keyboard memory into a new dated backup file"),
                        &TransferActions::backUpKeyboard);
    restore = makeAction(QStringLiteral("actionRestoreKeyboard"), tr("Restore Keyboard…"),
                         tr("Replace everything on the keyboard with a backup file"), &TransferActions::restoreKeyboard);
    reload = new QAction(tr("Reload"), this);
    reload->setObjectName(QStringLiteral("actionReload"));
    reload->setShortcut(QKeySequence::Refresh);
    reload->setToolTip(tr("Look for the keyboard again and refresh both lists"));
    // Reload clicks the page's ReloadButton, so it runs exactly what a press runs, including
    // anything else connected to clicked().
    connect(reload, &QAction::triggered, panes.reload, &QPushButton::click);

    // All three panes get the key filter, the custom context menu and selection tracking. Each
    // view needs its model before this point, because selectionModel() is connected here.
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(panes.files),
                                    static_cast<QAbstractItemView *>(panes.history),
                                    static_cast<QAbstractItemView *>(panes.keyboard)}) {
        view->installEventFilter(this);
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint &pos) { openContextMenu(view, pos); });
        connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TransferActions::updateActions);
        // dataChanged is connected only for a model present now; a model set later is not tracked.
        if (view->model())
            connect(view->model(), &QAbstractItemModel::dataChanged, this, &TransferActions::updateActions);
    }
    // Switching between the Folder and History tabs changes which selection sendSourcePaths reads,
    // so the actions are re-evaluated.
    connect(panes.fileTabs, &QTabWidget::currentChanged, this, &TransferActions::updateActions);
    // The initial state: `connected` is false, so every action starts disabled.
    updateActions();
}

QAction *TransferActions::makeAction(const QString &name, const QString &text, const QString &toolTip,
                                     void (TransferActions::*slot)())
{
    auto *action = new QAction(text, this);
    action->setObjectName(name);
    action->setToolTip(toolTip);
    // The tool tip doubles as the status tip, so hovering a menu entry shows the same text in the
    // status bar.
    action->setStatusTip(toolTip);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

QList<QAction *> TransferActions::keyboardMenuActions() const
{
    return {send, receive, remove, backUp, restore, reload};
}

void TransferActions::setConnected(bool isConnected)
{
    connected = isConnected;
    updateActions();
}

void TransferActions::selectCurrentIfNone(QAbstractItemView *view)
{
    // A list that gets focus shows its first row as current without selecting it; Enter there
    // means that row.
    QItemSelectionModel *selection = view->selectionModel();
    // Only when nothing is selected and a current row exists; that row is selected as a whole row.
    if (selection && !selection->hasSelection() && view->currentIndex().isValid())
        selection->select(view->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QStringList TransferActions::sourcePaths() const
{
    // When the shown tab contains the History pane, its paths come from the local files in the
    // URLs of its selection mime data, which the unique_ptr deletes. Otherwise they come from the
    // Folder pane.
    if (panes.fileTabs->currentWidget() && panes.fileTabs->currentWidget()->isAncestorOf(panes.history)) {
        QStringList paths;
        const std::unique_ptr<QMimeData> mime(panes.history->selectionMimeData());
        if (mime) {
            for (const QUrl &url : mime->urls())
                paths << url.toLocalFile();
        }
        return paths;
    }
    return panes.files->selectedPaths();
}

void TransferActions::updateActions()
{
    const data::DataCategory *category = panes.keyboard->category();
    const bool hasAreas = !panes.keyboard->selectedDataAreas().isEmpty();
    // Send needs a keyboard category and at least one source file. Delete also needs a deletable
    // category, and is checked after hasAreas, so isDeletable is reached only when areas are
    // selected.
    send->setEnabled(connected && category && !sourcePaths().isEmpty());
    receive->setEnabled(connected && hasAreas);
    remove->setEnabled(connected && hasAreas && category->isDeletable());
    backUp->setEnabled(connected);
    restore->setEnabled(connected);
}

void TransferActions::sendSelection()
{
    // The enabled state is recomputed first, so a key, menu or button trigger acts only on the
    // current connection and selection.
    updateActions();
    if (!send->isEnabled())
        return;
    const int row = panes.keyboard->sendTargetRow();
    // A negative row means no area can take the files: every area holds data and none was chosen.
    if (row < 0) {
        emit outcomeReported(tr("Nothing sent: every area holds data; choose the area to replace in the keyboard list."));
        return;
    }
    panes.keyboard->sendFiles(row, sourcePaths());
}

void TransferActions::receiveSelection()
{
    updateActions();
    if (!receive->isEnabled())
        return;
    QList<int> areas;
    // Only the area indexes go to the Folder pane, which receives them under the keyboard pane's
    // category.
    for (const KeyboardTreeView::SelectedArea &area : panes.keyboard->selectedDataAreas())
        areas << area.areaIndex;
    panes.files->receiveAreas(panes.keyboard->category(), areas);
}

void TransferActions::deleteSelection()
{
    updateActions();
    if (!remove->isEnabled())
        return;
    QStringList lines;
    for (const KeyboardTreeView::SelectedArea &area : panes.keyboard->selectedDataAreas())
        lines << tr("%1 '%2'", "area title, data name").arg(area.title, area.name);
    // The question lists one line per area, for example "title 'name'", and receives the
    // keepReplaced setting; a refusal stops here.
    if (!MessageDialog::confirmDelete(lines, etc::Settings::instance()->keepReplaced))
        return;
    panes.keyboard->sendToTrash();
}

void TransferActions::backUpKeyboard()
{
    if (connected)
        panes.backup->backUp();
}

void TransferActions::restoreKeyboard()
{
    if (!connected)
        return;
    // When the Backup page is shown with a file selected, that file is restored without a dialog.
    if (panes.backup->isVisible() && panes.backup->hasSelectedFile()) {
        panes.backup->restoreSelected();
        return;
    }
    QFileDialog dialog(window, tr("Restore Keyboard"), panes.backup->backupFolder(),
                       tr("Backup files (*.AL7 *.al7)"));
    dialog.setObjectName(QStringLiteral("restoreFileDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    panes.backup->restoreFile(dialog.selectedFiles().first());
}

QAbstractItemView *TransferActions::viewOf(QObject *watched) const
{
    // Only the three panes map to a view; anything else gives null, which turns off both the
    // context menu and the key handling for it.
    if (watched == panes.files)
        return panes.files;
    if (watched == panes.history)
        return panes.history;
    if (watched == panes.keyboard)
        return panes.keyboard;
    return nullptr;
}

QMenu *TransferActions::openContextMenu(QAbstractItemView *view, const QPoint &pos)
{
    if (!viewOf(view))
        return nullptr;
    // Refreshed first, so the menu's entries show the current enabled state.
    updateActions();
    auto *menu = new QMenu(view);
    menu->setObjectName(QStringLiteral("paneContextMenu"));
    // The menu is parented to the view and deletes itself on close, so each opening makes and
    // frees one menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The same actions on both panes, so that each is found in one place whichever pane has focus.
    menu->addActions({send, receive, remove});
    menu->addSeparator();
    menu->addAction(reload);
    menu->popup(view->viewport()->mapToGlobal(pos));
    return menu;
}

bool TransferActions::eventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *view = viewOf(watched);
    // Only key presses on the three panes are handled; every other event passes through unchanged.
    if (!view || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool fromKeyboardPane = view == panes.keyboard;
    // Enter acts on any pane, Delete only on the keyboard pane. In either case the current row is
    // selected first when nothing is, so the key acts on the row the user sees.
    const bool acts = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
        || (key->key() == Qt::Key_Delete && fromKeyboardPane);
    if (acts)
        selectCurrentIfNone(view);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        (fromKeyboardPane ? receive : send)->trigger();
        return true;
    case Qt::Key_Delete:
        // Delete on the file panes is passed on to the view.
        if (!fromKeyboardPane)
            break;
        remove->trigger();
        return true;
    case Qt::Key_Menu:
    case Qt::Key_F10:
        // The Menu key opens with any modifiers; F10 opens only with Shift alone, and any other
        // F10 passes on to the view.
        if (key->key() == Qt::Key_F10 && key->modifiers() != Qt::ShiftModifier)
            break;
        {
            // Opened at the current row, where the eye (and a magnifier) already is.
            const QRect rect = view->visualRect(view->currentIndex());
            // With no current row the rect is invalid and the menu opens at the viewport's
            // top-left corner.
            openContextMenu(view, rect.isValid() ? rect.center() : QPoint(0, 0));
        }
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}
