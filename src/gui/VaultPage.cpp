// The Vault page.
#include "gui/VaultPage.h"

#include "comm/KeyboardCommunicator.h"
#include "comm/SnapshotTaker.h"
#include "data/AreaRows.h"
#include "data/DataCategory.h"
#include "file/SnapshotDiff.h"
#include "file/Vault.h"
#include "gui/CommandProgressIndicator.h"
#include "gui/DataCategoryComboBox.h"
#include "gui/KeyboardTreeView.h"
#include "gui/MessageDialog.h"
#include "gui/SnapshotAreaView.h"
#include "gui/SnapshotExporter.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSplitter>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qel::vkpr::gui {

namespace {

// Row data role under which each snapshot row stores its id, in DateColumn. selectedIds reads it
// back. UserRole + 1 keeps it apart from Qt's own roles.
const int IdRole = Qt::UserRole + 1;

// Flat list used for both the snapshot list and the change list. Columns size to their content,
// and the last one takes the remaining width.
QTreeWidget *newList(int columns, QWidget *parent)
{
    auto *view = new QTreeWidget(parent);
    view->setColumnCount(columns);
    view->setRootIsDecorated(false);
    view->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->header()->setStretchLastSection(true);
    return view;
}

// The default action keeps the button's text, tooltip and enabled state in step with the action.
QToolButton *buttonFor(QAction *action, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

}

VaultPage::VaultPage(QWidget *parent) : QWidget(parent)
{
    // Must run first: the button loop and the export menu below read the actions and the exporter
    // it creates.
    buildActions();
    list = newList(4, this);
    list->setAccessibleName(tr("Snapshots"));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    areas = new SnapshotAreaView(this);
    areas->setAccessibleName(tr("Snapshot areas"));
    changesTitle = new QLabel(this);
    changes = newList(4, this);
    changes->setAccessibleName(tr("Changes between snapshots"));
    notice = new QLabel(this);
    notice->setWordWrap(true);
    notice->hide();
    categories = new DataCategoryComboBox(this);
    keyboardPane = new KeyboardTreeView(this);
    keyboardPane->setAccessibleName(tr("Keyboard areas"));

    auto *buttons = new QHBoxLayout;
    for (QAction *action : {takeAction, diffAction, removeAction})
        buttons->addWidget(buttonFor(action, this));
    // Both exports behind one button: the row fits the narrowest window.
    exportButton = new QToolButton(this);
    exportButton->setObjectName(QStringLiteral("exportSnapshotButton"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    exportButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto *exportMenu = new QMenu(exportButton);
    exportMenu->addActions({exporter->exportAction(), exporter->packageAction()});
    exportButton->setMenu(exportMenu);
    buttons->addWidget(exportButton);
    buttons->addStretch();

    // The snapshot list, the opened snapshot's areas and the change list stack vertically, sharing
    // height 2:3:2.
    auto *snapshotSide = new QSplitter(Qt::Vertical, this);
    snapshotSide->addWidget(list);
    snapshotSide->addWidget(areas);
    auto *changeBox = new QWidget(snapshotSide);
    auto *changeLayout = new QVBoxLayout(changeBox);
    changeLayout->setContentsMargins(0, 0, 0, 0);
    changeLayout->addWidget(changesTitle);
    changeLayout->addWidget(changes);
    snapshotSide->addWidget(changeBox);
    snapshotSide->setStretchFactor(0, 2);
    snapshotSide->setStretchFactor(1, 3);
    snapshotSide->setStretchFactor(2, 2);

    auto *keyboardSide = new QWidget(this);
    auto *keyboardLayout = new QVBoxLayout(keyboardSide);
    keyboardLayout->setContentsMargins(0, 0, 0, 0);
    keyboardLayout->addWidget(categories);
    keyboardLayout->addWidget(keyboardPane);

    auto *sides = new QSplitter(Qt::Horizontal, this);
    sides->addWidget(snapshotSide);
    sides->addWidget(keyboardSide);
    sides->setStretchFactor(0, 3);
    sides->setStretchFactor(1, 2);

    // Stays empty until setSearchPanel adds a panel between the buttons and the notice.
    searchSlot = new QVBoxLayout;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(searchSlot);
    layout->addWidget(notice);
    // Stretch 1 gives the two sides all the height the buttons, search panel and notice leave.
    layout->addWidget(sides, 1);

    // The area view follows the selection: exactly one snapshot opens it, any other count clears
    // it. The actions are then enabled for the new count.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] {
        openSelected();
        updateActions();
    });
    // The keyboard is asked only while the page is seen; entering the page reloads it.
    connect(categories, &DataCategoryComboBox::categoryChanged, keyboardPane, [this](const data::DataCategory *category) {
        if (isVisible())
            keyboardPane->reload(category);
    });
    connect(areas, &SnapshotAreaView::notifyError, this, &MessageDialog::showText);
    // Hidden until showChanges first fills the list.
    changesTitle->hide();
    changes->hide();
    retranslate();
    // No communicator is set yet, so Take Snapshot and single-snapshot Compare start disabled.
    updateActions();
}

void VaultPage::retranslate()
{
    list->setHeaderLabels({tr("Date"), tr("Model"), tr("Areas"), tr("Size")});
    changes->setHeaderLabels({tr("Change"), tr("Category"), tr("Area"), tr("Name")});
    takeAction->setText(tr("Take Snapshot"));
    takeAction->setToolTip(tr("Keep every occupied area of the keyboard in the Vault"));
    diffAction->setText(tr("Compare"));
    diffAction->setToolTip(tr("Differences between two selected snapshots, or between one and the keyboard now"));
    removeAction->setText(tr("Delete Snapshot"));
    exporter->retranslate();
    exportButton->setText(tr("Export"));
    exportButton->setToolTip(tr("Write the selected snapshot out as files or as a package"));
}

// A language change rewrites every visible text, then the base class handles the event as usual.
void VaultPage::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Defined here, where file::Vault is complete, because the unique_ptr member must be able to
// delete it.
VaultPage::~VaultPage() = default;

void VaultPage::buildActions()
{
    takeAction = new QAction(this);
    diffAction = new QAction(this);
    removeAction = new QAction(this);
    connect(takeAction, &QAction::triggered, this, &VaultPage::takeSnapshot);
    connect(diffAction, &QAction::triggered, this, &VaultPage::compareSelected);
    connect(removeAction, &QAction::triggered, this, &VaultPage::deleteSelected);
    // The exporter asks for the Vault at each use, so it follows a data-folder change. Its second
    // callback fills the record only when exactly one snapshot is selected and found.
    exporter = new SnapshotExporter(this, [this]() -> file::Vault & { return vault(); }, [this](file::SnapshotRecord *record) {
        const QStringList ids = selectedIds();
        return ids.size() == 1 && vault().find(ids.first(), record, nullptr);
    });
}

void VaultPage::updateActions()
{
    // While a snapshot is running, taking, comparing and deleting stay off. Exporting depends only
    // on the selection. With one snapshot selected and no connected keyboard, Compare is off,
    // because that compare first takes a snapshot.
    const int selected = selectedIds().size();
    const bool idle = !taker;
    const bool keyboard = keyboardSide && keyboardCommunicator && keyboardCommunicator->isConnected();
    takeAction->setEnabled(idle && keyboard);
    diffAction->setEnabled(idle && (selected == 2 || (selected == 1 && keyboard)));
    removeAction->setEnabled(idle && selected == 1);
    exporter->setEnabled(selected == 1);
    exportButton->setEnabled(selected == 1);
}

void VaultPage::setCommunicator(comm::KeyboardCommunicator *communicator)
{
    // A null communicator is accepted; updateActions then disables everything that needs the
    // keyboard.
    keyboardCommunicator = communicator;
    updateActions();
}

void VaultPage::setProgressIndicator(CommandProgressIndicator *panel)
{
    // Re-emitted as page signals. takeSnapshot connects those to the taker and to each command it
    // runs.
    connect(panel, &CommandProgressIndicator::cancelRequested, this, &VaultPage::cancelRequested);
    connect(panel, &CommandProgressIndicator::suspendChangeRequested, this, &VaultPage::suspendChangeRequested);
}

void VaultPage::setSearchPanel(QWidget *panel)
{
    searchSlot->addWidget(panel);
}

file::Vault &VaultPage::vault()
{
    // The data folder can change in the preferences; a snapshot on its way keeps its Vault.
    const QString root = file::Vault::defaultRoot();
    // Built on first use and rebuilt when the default root differs, except while a snapshot runs.
    // Rebuilding destroys the old Vault, so the area view is pointed at the new one at once.
    if (!currentVault || (currentVault->rootPath() != root && !taker)) {
        currentVault = std::make_unique<file::Vault>(root);
        areas->setVault(currentVault.get());
    }
    return *currentVault;
}

void VaultPage::showKeyboard(const data::KeyboardInfo *profile)
{
    // Refills the categories for this keyboard profile.
    categories->reloadList(profile);
    // The pane shows one category's rows; the list's first entry stands for all of them.
    if (categories->currentIndex() <= 0 && categories->count() > 1)
        categories->setCurrentIndex(1);
}

void VaultPage::setKeyboardSideEnabled(bool enabled)
{
    // Gates Take Snapshot, single-snapshot Compare and the pane reload at the end of reload().
    keyboardSide = enabled;
    keyboardPane->setEnabled(enabled);
    categories->setEnabled(enabled);
    updateActions();
}

QStringList VaultPage::selectedIds() const
{
    QStringList ids;
    // Ids come in selection order, not by time; compareSelected sorts the pair by time itself.
    for (QTreeWidgetItem *item : list->selectedItems())
        ids << item->data(DateColumn, IdRole).toString();
    return ids;
}

void VaultPage::reload()
{
    // Kept by id so the same snapshots are selected again after the list is rebuilt.
    const QStringList selected = selectedIds();
    QList<file::Vault::Damaged> damaged;
    const QList<file::SnapshotRecord> records = vault().snapshots(&damaged);
    {
        // Without the blocker, each cleared or reselected row would emit a selection change and
        // reopen the area view. It is opened once, after the loop.
        const QSignalBlocker blocker(list);
        list->clear();
        for (const file::SnapshotRecord &record : records) {
            auto *item = new QTreeWidgetItem(list, {QLocale().toString(record.time.toLocalTime(), QLocale::ShortFormat), record.model,
                                                    QString::number(record.areas.size()),
                                                    data::AreaRows::shownSize(record.totalSize())});
            item->setData(DateColumn, IdRole, record.id);
            item->setSelected(selected.contains(record.id));
        }
    }
    QStringList lines;
    for (const file::Vault::Damaged &d : damaged)
        lines << tr("Skipped the damaged snapshot record %1: %2.").arg(d.fileName, d.reason);
    notice->setText(lines.join(QLatin1Char('\n')));
    notice->setVisible(!lines.isEmpty());
    openSelected();
    updateActions();
    // Refreshes the keyboard's rows only when the keyboard side is enabled and a category is
    // chosen.
    if (keyboardSide && categories->currentCategory())
        keyboardPane->reload(categories->currentCategory());
}

void VaultPage::openSelected()
{
    const QStringList ids = selectedIds();
    file::SnapshotRecord record;
    // A failed find, or zero or several selected, opens an empty record, which clears the view.
    if (ids.size() == 1 && vault().find(ids.first(), &record, nullptr))
        areas->open(record);
    else
        areas->open(file::SnapshotRecord());
}

void VaultPage::takeSnapshot()
{
    // Only one snapshot runs at a time, and only with a communicator.
    if (taker || !keyboardCommunicator)
        return;
    taker = new comm::SnapshotTaker(*keyboardCommunicator, vault(), this);
    // Called for each command the taker runs, so Cancel and Suspend from the page reach whichever
    // command is current.
    taker->setWiring([this](comm::AbstractCommand *command) {
        connect(this, &VaultPage::cancelRequested, command, &comm::AbstractCommand::cancel);
        connect(this, &VaultPage::suspendChangeRequested, command, &comm::AbstractCommand::setSuspended);
    });
    connect(this, &VaultPage::cancelRequested, taker, &comm::SnapshotTaker::cancel);
    // One bar over the whole snapshot, per mille: the listing its first tenth, the data the rest.
    connect(taker, &comm::SnapshotTaker::listingProgress, this, [this](int listed, int rows) {
        // Listing fills 0 to 100 of 1000. Example: 50 of 200 rows listed gives 50*100/200 = 25.
        emit commandProgress(rows > 0 ? listed * 100 / rows : 0, 1000);
    });
    connect(taker, &comm::SnapshotTaker::progress, this, [this](qint64 done, qint64 total) {
        // Data fills 100 to 1000. Example: 300 of 600 done gives 100 + 300*900/600 = 550.
        emit commandProgress(100 + (total > 0 ? int(done * 900 / total) : 0), 1000);
    });
    // Queued, so onSnapshotFinished runs from the event loop after the taker's emission has
    // returned, not inside it.
    connect(taker, &comm::SnapshotTaker::finished, this, &VaultPage::onSnapshotFinished, Qt::QueuedConnection);
    // taker is now set, so the actions that need an idle page turn off.
    updateActions();
    emit newCommandRegistered();
    emit commandStarted(comm::SnapshotTaker::title());
    taker->start();
}

void VaultPage::onSnapshotFinished()
{
    // Read before deleteLater. Clearing taker then lets reload re-enable the actions and lets
    // vault() switch roots again.
    const comm::SnapshotTaker::Outcome outcome = taker->outcome();
    taker->deleteLater();
    taker = nullptr;
    emit commandFinished(QVariant());
    // Copied and cleared before anything else, so a failed or cancelled run leaves no pending
    // compare for the next snapshot.
    const QString other = compareWith;
    compareWith.clear();
    // A cancelled snapshot ends silently; only a failure is reported.
    if (!outcome.ok && !outcome.cancelled)
        MessageDialog::showText(outcome.text());
    reload();
    if (outcome.ok) {
        file::SnapshotRecord older;
        // The older snapshot is looked up after reload, so a deleted or damaged one simply shows
        // no changes.
        if (!other.isEmpty() && vault().find(other, &older, nullptr))
            showChanges(older, outcome.record);
    }
    emit snapshotFinished(outcome.ok);
}

void VaultPage::compareSelected()
{
    const QStringList ids = selectedIds();
    // One selected: its id is remembered and the keyboard is snapshotted; onSnapshotFinished then
    // shows the changes.
    if (ids.size() == 1) {
        // The keyboard now is a snapshot of it now; unchanged areas cost the Vault nothing.
        compareWith = ids.first();
        takeSnapshot();
        return;
    }
    file::SnapshotRecord a, b;
    QString error;
    // A selection of any other size than two returns silently. A failed find shows its error when
    // it gave one.
    if (ids.size() != 2 || !vault().find(ids.at(0), &a, &error) || !vault().find(ids.at(1), &b, &error)) {
        if (!error.isEmpty())
            MessageDialog::showText(error);
        return;
    }
    // Always older first: selecting a 12:00 and then a 09:00 snapshot compares 09:00 to 12:00.
    if (a.time > b.time)
        std::swap(a, b);
    showChanges(a, b);
}

void VaultPage::showChanges(const file::SnapshotRecord &older, const file::SnapshotRecord &newer)
{
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
    // A fixed timestamp format, unlike the list's locale short format, so both ends show seconds.
    changesTitle->setText(tr("From %1 to %2:").arg(older.time.toLocalTime().toString(format), newer.time.toLocalTime().toString(format)));
    changes->clear();
    for (const file::SnapshotDiff::Change &change : file::SnapshotDiff::between(older, newer)) {
        QString kind, name;
        switch (change.kind) {
        case file::SnapshotDiff::Kind::Added: kind = tr("added"); name = change.newName; break;
        case file::SnapshotDiff::Kind::Removed: kind = tr("removed"); name = change.oldName; break;
        case file::SnapshotDiff::Kind::Changed:
            kind = tr("changed");
            // A renamed area shows "old → new"; an unchanged name appears once.
            name = change.oldName == change.newName ? change.newName : change.oldName + QStringLiteral(" → ") + change.newName;
            break;
        }
        new QTreeWidgetItem(changes, {kind, change.category->translatedName(), QString::number(change.areaNumber), name});
    }
    if (changes->topLevelItemCount() == 0)
        new QTreeWidgetItem(changes, {tr("no differences")});
    changesTitle->show();
    changes->show();
}

void VaultPage::deleteSelected()
{
    const QStringList ids = selectedIds();
    // Exactly one snapshot, no running snapshot, and the user's confirmation (asked with the row's
    // date text) are all required.
    if (ids.size() != 1 || taker || !MessageDialog::confirmDeleteSnapshot(list->selectedItems().first()->text(DateColumn)))
        return;
    QString error;
    // Remove runs only once the Vault lock is taken. Either failure shows its error.
    if (!vault().lock(&error) || !vault().remove(ids.first(), &error))
        MessageDialog::showText(error);
    // Unlock runs whether or not lock or remove succeeded, before the list is reloaded.
    vault().unlock();
    reload();
}

}
