/*
 * Lists the entries of a library index in a tree, filtered by search text and category, or grouped
 * into duplicates when the checkbox is on; each filter change rebuilds the list at once. The index
 * is refreshed by background scans, started once at construction and again whenever the
 * file-system watcher reports a change, with a single-shot timer folding a burst of changes into
 * one scan. A scan runs on its own thread with its own index connection and reports back through a
 * queued call to onScanDone. onScanDone clears the thread pointer, redraws the list, extends the
 * watch, emits scanFinished and runs one more scan if any was asked for meanwhile. When the index
 * cannot be opened, the panel is disabled and never scans.
 */
#include "LibraryPanel.h"

#include "data/CategoryList.h"
#include "data/DataCategory.h"
#include "file/HistoryFolder.h"
#include "file/LibraryIndex.h"
#include "file/LibraryScanner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStandardItemModel>
#include <QThread>
#include <QTreeView>
#include <QVBoxLayout>

namespace qel::vkpr::gui {

namespace {

// ColumnCount sits after the last column, so it equals the number of columns (5); showDuplicates
// pads its heading rows to that width.
enum Column { NameColumn, CategoryColumn, ModelColumn, SizeColumn, PlaceColumn, ColumnCount };

// Falls back to the raw key when no known category matches, so an entry of an unknown category
// still shows something in the Category column.
QString categoryText(const QString &key)
{
    const data::DataCategory *category = data::CategoryList::find(key);
    return category ? category->translatedName() : key;
}

// Builds one entry's cells in Column order. Every cell carries the same spoken text and the place
// as its tooltip, so a screen reader or a hover gives the whole entry whichever cell is under it.
QList<QStandardItem *> rowItems(const file::LibraryIndex::Entry &entry)
{
    QList<QStandardItem *> items;
    const QString size = QLocale().formattedDataSize(entry.size);
    items << new QStandardItem(entry.name) << new QStandardItem(categoryText(entry.category))
          << new QStandardItem(entry.model) << new QStandardItem(size) << new QStandardItem(entry.place);
    items[SizeColumn]->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    const QString spoken = LibraryPanel::tr("%1, %2, %3, in %4").arg(entry.name, categoryText(entry.category), size, entry.place);
    for (QStandardItem *item : items) {
        item->setEditable(false);
        item->setData(spoken, Qt::AccessibleTextRole);
        item->setToolTip(entry.place);
    }
    return items;
}

}

// Empty arguments fall back to the index's default path and roots.
LibraryPanel::LibraryPanel(QWidget *parent, const QString &indexPath, const QStringList &roots)
    : QWidget(parent)
    , databasePath(indexPath.isEmpty() ? file::LibraryIndex::defaultPath() : indexPath)
    , scanRoots(roots.isEmpty() ? file::LibraryIndex::defaultRoots() : roots)
    , index(std::make_unique<file::LibraryIndex>())
{
    search = new QLineEdit(this);
    search->setPlaceholderText(tr("Search by name, category, model or place"));
    search->setClearButtonEnabled(true);
    search->setAccessibleName(tr("Search the library"));
    category = new QComboBox(this);
    category->setAccessibleName(tr("Category"));
    // This entry's key is empty, and showDuplicates treats an empty key as no category filter; the
    // other entries' keys are compared with Entry::category.
    category->addItem(tr("All Categories"), QString());
    for (const data::DataCategory *each : data::CategoryList::all())
        category->addItem(each->translatedName(), each->upperName());
    duplicates = new QCheckBox(tr("Duplicates"), this);
    duplicates->setToolTip(tr("Show only data held in several places, and names given to different data"));
    status = new QLabel(this);
    status->setAccessibleName(tr("Library status"));
    model = new QStandardItemModel(this);
    tree = new QTreeView(this);
    tree->setModel(model);
    tree->setAccessibleName(tr("Library"));
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setTextElideMode(Qt::ElideMiddle);
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto *filters = new QHBoxLayout;
    filters->addWidget(search, 1);
    filters->addWidget(category);
    filters->addWidget(duplicates);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(filters);
    layout->addWidget(tree, 1);
    layout->addWidget(status);

    connect(search, &QLineEdit::textChanged, this, &LibraryPanel::showResults);
    connect(category, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &LibraryPanel::showResults);
    connect(duplicates, &QCheckBox::toggled, this, &LibraryPanel::showResults);
    // A burst of changes (a copy of many files) is one scan.
    rescanDelay.setSingleShot(true);
    // Each watcher signal restarts this single-shot timer, so a scan starts only after 500 ms pass
    // with no further change.
    rescanDelay.setInterval(500);
    connect(&rescanDelay, &QTimer::timeout, this, &LibraryPanel::rescan);
    connect(&watcher, &QFileSystemWatcher::directoryChanged, &rescanDelay, QOverload<>::of(&QTimer::start));
    connect(&watcher, &QFileSystemWatcher::fileChanged, &rescanDelay, QOverload<>::of(&QTimer::start));

    QString note;
    // On failure the whole widget is disabled; rescan checks isEnabled, so no scan is ever
    // started.
    if (!index->open(databasePath, &note)) {
        status->setText(tr("The library cannot be opened: %1").arg(index->errorString()));
        setEnabled(false);
        return;
    }
    status->setText(note);
    // The list first shows what the index already holds; the scan below updates it when it ends.
    showResults();
    rescan();
}

LibraryPanel::~LibraryPanel()
{
    // Waits for a running worker so it is not still working when the panel's members go away.
    if (scanThread)
        scanThread->wait();
}

int LibraryPanel::rowCount() const
{
    return model->rowCount();
}

void LibraryPanel::rescan()
{
    if (!isEnabled())
        return;
    // Only one scan runs at a time; a request made during a scan is remembered and carried out by
    // onScanDone.
    if (scanThread) {
        rescanAgain = true;
        return;
    }
    // The worker has its own connection to the index: a connection belongs to one thread.
    const QString path = databasePath;
    const QStringList roots = scanRoots;
    const QString history = file::HistoryFolder::defaultRoot();
    // The guarded pointer lets the result callback see that the panel is gone and do nothing.
    QPointer<LibraryPanel> self(this);
    scanThread = QThread::create([path, roots, history, self] {
        QString summary;
        file::LibraryIndex own;
        if (!own.open(path)) {
            summary = LibraryPanel::tr("The library cannot be opened: %1").arg(own.errorString());
        } else {
            file::LibraryScanner scanner(own, history);
            file::LibraryScanner::Report report;
            if (!scanner.scan(roots, &report))
                summary = scanner.errorString();
            else
                summary = LibraryPanel::tr("%n entries in the library", "", own.entryCount())
                          + (report.skipped.isEmpty() ? QString()
                                                      : LibraryPanel::tr("; %n file(s) could not be read", "", report.skipped.size()));
        }
        // Queued to the panel's thread, since the callback touches widgets.
        QMetaObject::invokeMethod(self, [self, summary] {
            if (self)
                self->onScanDone(summary);
        }, Qt::QueuedConnection);
    });
    // The thread object deletes itself once finished; the QPointer then reads null, which
    // isScanning relies on.
    connect(scanThread, &QThread::finished, scanThread, &QObject::deleteLater);
    scanThread->start(QThread::LowPriority);
}

void LibraryPanel::onScanDone(const QString &summary)
{
    // The queued call can arrive while the worker is still returning; waiting makes sure it has
    // ended before the pointer is dropped and another scan may start.
    if (scanThread)
        scanThread->wait();
    scanThread.clear();
    status->setText(summary);
    showResults();
    watchFolders();
    emit scanFinished(summary);
    // However many requests came during the scan, exactly one more scan runs.
    if (rescanAgain) {
        rescanAgain = false;
        rescan();
    }
}

// Each root that is a folder is watched together with all its subfolders, except those whose path
// contains "/Vault/objects". Running after every scan picks up folders made since; folders already
// watched are not added again.
void LibraryPanel::watchFolders()
{
    QStringList folders;
    for (const QString &root : scanRoots) {
        if (!QFileInfo(root).isDir())
            continue;
        folders << root;
        QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString folder = it.next();
            if (!folder.contains(QStringLiteral("/Vault/objects")))
                folders << folder;
        }
    }
    const QStringList watched = watcher.directories();
    for (const QString &folder : folders) {
        if (!watched.contains(folder))
            watcher.addPath(folder);
    }
}

void LibraryPanel::showResults()
{
    if (duplicates->isChecked()) {
        showDuplicates();
        return;
    }
    // clear() also drops the header labels, so they are set again each time.
    model->clear();
    model->setHorizontalHeaderLabels({tr("Name"), tr("Category"), tr("Model"), tr("Size"), tr("Place")});
    const QString key = category->currentData().toString();
    // The search text is trimmed before it is used, so leading or trailing spaces never change the
    // result.
    for (const file::LibraryIndex::Entry &entry : index->search(search->text().trimmed(), key))
        model->appendRow(rowItems(entry));
    tree->setRootIsDecorated(false);
    tree->header()->setSectionResizeMode(PlaceColumn, QHeaderView::Stretch);
}

// Each group becomes a heading row with its members as children. Both filters look only at the
// group's first entry: the category key must match exactly, and the text must be a
// case-insensitive part of its name.
void LibraryPanel::showDuplicates()
{
    model->clear();
    model->setHorizontalHeaderLabels({tr("Name"), tr("Category"), tr("Model"), tr("Size"), tr("Place")});
    const QString text = search->text().trimmed().toLower();
    const QString key = category->currentData().toString();
    const file::LibraryIndex::Duplicates found = index->duplicates();
    auto addGroups = [&](const QList<QList<file::LibraryIndex::Entry>> &groups, const QString &title) {
        for (const QList<file::LibraryIndex::Entry> &group : groups) {
            const file::LibraryIndex::Entry &first = group.first();
            if ((!key.isEmpty() && first.category != key)
                || (!text.isEmpty() && !first.name.toLower().contains(text)))
                continue;
            // For a group of 3 entries named Song, the first title gives "\"Song\": the same data
            // in 3 places".
            auto *head = new QStandardItem(title.arg(first.name).arg(group.size()));
            head->setEditable(false);
            QList<QStandardItem *> headRow{head};
            // Empty cells fill the heading row so it spans every column; only Name and Category
            // carry text.
            for (int c = 1; c < ColumnCount; ++c) {
                headRow << new QStandardItem;
                headRow.last()->setEditable(false);
            }
            headRow[CategoryColumn]->setText(categoryText(first.category));
            for (const file::LibraryIndex::Entry &entry : group)
                head->appendRow(rowItems(entry));
            model->appendRow(headRow);
        }
    };
    // Groups of identical content are listed before groups that share only a name.
    addGroups(found.sameContent, tr("\"%1\": the same data in %2 places"));
    addGroups(found.sameName, tr("\"%1\": one name, different data in %2 places"));
    // The flat view turns decoration off again; here it is on, and expandAll shows every member
    // under its heading.
    tree->setRootIsDecorated(true);
    tree->expandAll();
}

}
