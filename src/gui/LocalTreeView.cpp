// A computer pane: the user data files of the shown category in one folder, sorted naturally;
// keyboard areas dropped on it are received and written there as files.
#include "gui/LocalTreeView.h"

#include "app/DiskUtil.h"
#include "comm/AbstractCommand.h"
#include "comm/BulkReceiveCommandResult.h"
#include "comm/KeyboardCommunicator.h"
#include "comm/OutcomeText.h"
#include "data/AllDataCategory.h"
#include "data/AreaRows.h"
#include "data/AreaTitle.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"
#include "file/NewFile.h"
#include "file/ReceiptKeeper.h"
#include "file/ReceivedFileName.h"
#include "file/Vault.h"
#include "gui/AreaDragKeys.h"
#include "gui/LocalTreeViewSortFilterProxyModel.h"
#include "gui/MessageDialog.h"
#include "gui/NameColumnFit.h"

#include <QDrag>
#include <algorithm>
#include <QDragEnterEvent>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QLocale>
#include <QMimeData>
#include <QStandardItemModel>
#include <QUrl>

namespace qel::vkpr::gui {

namespace {

// Extensions of every category the current keyboard holds, for the "All Categories" choice.
QStringList allFilters()
{
    // Filters are gathered over every category of the current profile, skipping repeats regardless
    // of case. With no current profile the list stays empty, and reload then lists no files.
    QStringList filters;
    if (const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile()) {
        for (const data::CategoryAreas &areas : profile->categoryAreas()) {
            for (const QString &filter : data::DataCategory::fileFilters(areas.category)) {
                if (!filters.contains(filter, Qt::CaseInsensitive))
                    filters << filter;
            }
        }
    }
    return filters;
}

}

// The proxy sits between the model and the view and does the sorting; selection changes are turned
// into the selected signal.
LocalTreeView::LocalTreeView(QWidget *parent)
    : BaseTreeView(parent)
    , model(new QStandardItemModel(this))
    , proxy(new LocalTreeViewSortFilterProxyModel(this))
{
    proxy->setSourceModel(model);
    applyHeaderLabels();
    setModel(proxy);
    // Long file names give way before the size does.
    NameColumnFit::apply(this, NameColumn);
    setSortingEnabled(true);
    sortByColumn(NameColumn, Qt::AscendingOrder);
    setDragDropMode(QAbstractItemView::DragDrop);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &LocalTreeView::emitSelectedFileName);
}

QString LocalTreeView::directoryPath() const
{
    return folder;
}

void LocalTreeView::setDirectory(const QString &path)
{
    folder = path;
}

QStringList LocalTreeView::shownFileNames() const
{
    QStringList names;
    for (int row = 0; row < proxy->rowCount(); ++row)
        names << proxy->index(row, NameColumn).data().toString();
    return names;
}

void LocalTreeView::reload()
{
    reload(current);
}

void LocalTreeView::reload(const data::DataCategory *category)
{
    // The category is remembered first, so reload() without arguments and the icon choice use it
    // even when no folder is set.
    current = category;
    const bool everything = !category || category == data::AllDataCategory::instance();
    // Without a folder the list is emptied without touching the disk.
    if (directoryPath().isEmpty()) {
        reload(QFileInfoList(), QIcon());
        return;
    }
    reload(directory(), everything ? allFilters() : data::DataCategory::fileFilters(category));
}

void LocalTreeView::reload(const QDir &dir, const QStringList &fileNameFilters)
{
    QFileInfoList files;
    // No filter would list every file, so a category without extensions lists none. Name filters
    // match without regard to case: "SONG.cmf" is a song file as much as "song.CMF".
    if (!fileNameFilters.isEmpty() && dir.exists())
        files = dir.entryInfoList(fileNameFilters, QDir::Files | QDir::Readable);
    // Only a single category has an icon; the all-categories view and no category show none.
    const QIcon icon = current && current != data::AllDataCategory::instance() ? current->smallIcon() : QIcon();
    reload(files, icon);
}

void LocalTreeView::reload(const QFileInfoList &files, const QIcon &icon)
{
    // The header's sort choice is read before the rows go, so the rebuilt list keeps the user's
    // order.
    const Qt::SortOrder order = header()->sortIndicatorOrder();
    const int section = header()->sortIndicatorSection();
    // Only Size, or Date while it is shown, is kept as the sort column; anything else falls back
    // to Name. For example, a sort on the date column after the date is hidden sorts by name.
    const int column = section == SizeColumn || (dateShown && section == DateColumn) ? section : NameColumn;
    // removeRows, unlike clear, keeps the header labels.
    model->removeRows(0, model->rowCount());
    QLocale locale;
    for (const QFileInfo &info : files) {
        auto *name = new QStandardItem(icon, info.fileName());
        // The absolute path under PathRole is what selectedPaths and drags read back.
        name->setData(info.absoluteFilePath(), PathRole);
        name->setEditable(false);
        auto *size = new QStandardItem(locale.formattedDataSize(info.size()));
        // The raw byte count under SizeRole lets the proxy sort sizes by number rather than by
        // their formatted text.
        size->setData(info.size(), LocalTreeViewSortFilterProxyModel::SizeRole);
        size->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        size->setEditable(false);
        QList<QStandardItem *> row{name, size};
        if (dateShown) {
            auto *date = new QStandardItem(locale.toString(info.lastModified(), QLocale::ShortFormat));
            date->setEditable(false);
            // Sorted by its number, as the size column is.
            date->setData(info.lastModified().toMSecsSinceEpoch(), LocalTreeViewSortFilterProxyModel::SizeRole);
            row << date;
        }
        // Read whole by a screen reader, whichever cell it is on.
        const QString spoken = dateShown ? tr("%1, %2, %3").arg(name->text(), size->text(), row.last()->text())
                                         : tr("%1, %2").arg(name->text(), size->text());
        for (QStandardItem *item : row)
            item->setData(spoken, Qt::AccessibleTextRole);
        model->appendRow(row);
    }
    // Rows were appended unsorted; sorting once at the end applies the remembered column and
    // order.
    proxy->sort(column, order);
}

// Only the header labels change here; rows gain or lose the date cell at the next reload.
void LocalTreeView::setDateShown(bool shown)
{
    dateShown = shown;
    applyHeaderLabels();
}

QStringList LocalTreeView::selectedPaths() const
{
    QStringList paths;
    // One index per selected row; sorting the proxy indexes puts the paths in shown order, top to
    // bottom.
    QModelIndexList rows = selectionModel()->selectedRows(NameColumn);
    std::sort(rows.begin(), rows.end());
    for (const QModelIndex &index : rows)
        paths << index.data(PathRole).toString();
    return paths;
}

void LocalTreeView::emitSelectedFileName(const QItemSelection &selectedItems, const QItemSelection &deselected)
{
    Q_UNUSED(selectedItems)
    Q_UNUSED(deselected)
    const QStringList paths = selectedPaths();
    // An empty name means nothing is selected; with several rows selected, the topmost one is
    // named.
    emit selected(paths.isEmpty() ? QString() : QFileInfo(paths.first()).fileName());
}

void LocalTreeView::deleteSelectedFile()
{
    const QStringList paths = selectedPaths();
    if (paths.isEmpty())
        return;
    bool failed = false;
    // The trash call comes before the || so it runs for every path even after a failure; at most
    // one error dialog follows.
    for (const QString &path : paths)
        failed = !etc::moveToTrash(path) || failed;
    if (failed)
        MessageDialog::request(MessageDialog::FileWriteError);
    // The list is reloaded and fileDeleted emitted even when some moves failed, so the pane shows
    // what is really left.
    reload();
    emit fileDeleted();
}

void LocalTreeView::sendToTrash()
{
    deleteSelectedFile();
}

void LocalTreeView::emitCommandTitle(QVariant info)
{
    emit commandStarted(info);
}

// --- Drag and drop ----------------------------------------------------------------------------------

QStringList LocalTreeView::filesFromElsewhere(const QMimeData *mime) const
{
    QStringList outside;
    // With no folder set, no file counts as coming from elsewhere, so file drops are refused.
    if (directoryPath().isEmpty())
        return QStringList();
    const QString here = directory().absolutePath();
    for (const QString &path : localFiles(mime)) {
        // Files already in the shown folder are left out, so dropping this pane's own files back
        // on it does nothing.
        if (QFileInfo(path).absolutePath() != here)
            outside << path;
    }
    return outside;
}

bool LocalTreeView::acceptsDrop(const QMimeData *mime) const
{
    // Keyboard areas are accepted only while connected; files only when at least one comes from
    // another folder.
    if (AreaDragKeys::has(mime))
        return communicator() && communicator()->isConnected();
    return !filesFromElsewhere(mime).isEmpty();
}

void LocalTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptsDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void LocalTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base handler runs first, then the accept or ignore set here overrides its decision.
    BaseTreeView::dragMoveEvent(event);
    if (acceptsDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void LocalTreeView::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (!acceptsDrop(mime)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Keyboard areas are received category by category; a category that fails stops the rest, so a
    // folder that takes no files gives one error dialog rather than one per category.
    if (AreaDragKeys::has(mime)) {
        const QList<AreaDragKeys::Key> keys = AreaDragKeys::decode(mime);
        // Keys of one drag share their category; group them in case they do not.
        QList<const data::DataCategory *> order;
        // The order list keeps the categories in first-seen order, since the hash's order is
        // arbitrary.
        QHash<const data::DataCategory *, QList<int>> areas;
        for (const AreaDragKeys::Key &key : keys) {
            if (!areas.contains(key.category))
                order << key.category;
            areas[key.category] << key.areaIndex;
        }
        for (const data::DataCategory *category : qAsConst(order)) {
            if (!receiveAreas(category, areas.value(category)))
                break;
        }
        return;
    }
    // Files from the file manager are copied in; an existing file keeps its name, the copy gets "(2)".
    QFileInfoList files;
    for (const QString &path : filesFromElsewhere(mime))
        files << QFileInfo(path);
    // The folder is reloaded even when copying failed, so any copies that were made appear.
    if (!etc::copyFilesToDirectory(files, directory()))
        MessageDialog::request(MessageDialog::FileWriteError);
    reload();
}

void LocalTreeView::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions)
    QList<QUrl> urls;
    for (const QString &path : selectedPaths())
        urls << QUrl::fromLocalFile(path);
    // With nothing selected no drag starts; a drag only ever offers a copy.
    if (urls.isEmpty())
        return;
    auto *mime = new QMimeData;
    mime->setUrls(urls);
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction);
}

// --- Receiving --------------------------------------------------------------------------------------

bool LocalTreeView::folderAcceptsFiles() const
{
    // An empty path would be the program's working folder, which the user never chose.
    if (directoryPath().isEmpty() || !QFileInfo(directoryPath()).isDir())
        return false;
    const QDir dir = directory();
    // A temporary file of the kind every write makes (removed when the probe goes); nothing is replaced.
    file::NewFile probe(dir.filePath(QStringLiteral("probe")), file::NewFile::Mode::Replace);
    return probe.open();
}

bool LocalTreeView::receiveAreas(const data::DataCategory *category, const QList<int> &areaIndexes)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    // Nothing is queued, and false returned, without a communicator, profile, category or areas.
    if (!communicator() || !profile || !category || areaIndexes.isEmpty())
        return false;
    if (!folderAcceptsFiles()) {
        MessageDialog::request(MessageDialog::FileWriteError);
        return false;
    }
    const data::AreaRows rows(profile, category);
    const int firstIndex = profile->firstAreaIndex(category);
    for (int areaIndex : areaIndexes) {
        // Area indexes are turned into rows by subtracting the category's first area index; for
        // example, a first index of 10 and area 13 give row 3. Rows outside the category are
        // skipped.
        const int row = areaIndex - firstIndex;
        if (row < 0 || row >= rows.rowCount())
            continue;
        const QString title = tr("Receiving from %1 Area %2").arg(category->translatedName()).arg(rows.areaNumber(row));
        // A group row queues one receive per member area, from its first member to its last; a
        // single area queues one.
        for (int area = rows.firstMemberArea(row); area <= rows.lastMemberArea(row); ++area) {
            ReceiveJob job;
            job.category = category;
            job.area = area;
            // A groupSize of 0 marks a single area; otherwise it tells receivedGroup how many
            // members make up the whole.
            job.groupSize = rows.isGroup() ? rows.groupSize() : 0;
            // A failed receive reports category 49 and area 0, so each keeps its own job.
            auto wire = [this, job](comm::AbstractCommand *command) {
                connect(command, &comm::AbstractCommand::started, this, &LocalTreeView::emitCommandTitle);
                connect(command, qOverload<QVariant>(&comm::AbstractCommand::finished), this,
                        [this, job](const QVariant &result) { onFinishBulkReceive(job, result); });
                connect(command, &comm::AbstractCommand::progress, this, &BaseTreeView::emitCommandProgress);
                relayControlTo(command);
            };
            // An empty member comes back as no bytes and is recorded as an empty member.
            if (communicator()->registerBulkReceiveCommand(category->number(), area, title, comm::ExpectedArea{}, wire,
                                                           rows.isGroup()))
                emit newCommandRegistered();
        }
    }
    // True even when no command was registered, so the drop goes on to the next category.
    return true;
}

void LocalTreeView::onFinishBulkReceive(const ReceiveJob &job, const QVariant &result)
{
    emit commandFinished(result);
    comm::BulkReceiveCommandResult received;
    // A result of another type is handled as a cancelled receive.
    if (result.canConvert<comm::BulkReceiveCommandResult>())
        received = result.value<comm::BulkReceiveCommandResult>();
    else
        received.error = comm::CommandErrorCode::Cancelled;

    if (!received.succeeded) {
        // A failed member ends the collection of its group, so the members already received are
        // not written.
        if (job.groupSize > 0)
            receivedGroup.fail(job.area, job.groupSize);
        // Cancelled shows nothing; the window maps the rest to their messages.
        emit notifyError(received.error == comm::CommandErrorCode::NoError ? comm::CommandErrorCode::CommunicationError
                                                                           : received.error,
                         QString());
        return;
    }

    QByteArray data = received.data;
    // Members of a group are collected one by one; only the one that completes the group
    // continues, with the joined data in `data`.
    if (job.groupSize > 0) {
        const file::ReceivedGroup::Step step =
            receivedGroup.add(job.category, job.area, job.groupSize, received.data, &data);
        if (step != file::ReceivedGroup::Step::Complete)
            return;
    }
    writeReceived(job, data, received.name);
    reload();
}

void LocalTreeView::writeReceived(const ReceiveJob &job, const QByteArray &data, const QString &areaName)
{
    const QDir dir = directory();
    // The wanted name comes from the category, area, area name, model and group size; the file may
    // end up under a numbered variant of it.
    const QString wanted = file::ReceivedFileName::build(job.category, job.area, areaName,
                                                         data::KeyboardInfo::currentModelName(), job.groupSize);
    // Complete under a temporary name first; a name taken meanwhile moves on to the next free one.
    file::NewFile out(dir.filePath(wanted), [wanted](int n) { return etc::numberedFileName(wanted, n); });
    const int saved = file::AbstractFile::saveReceived(job.category, data, out);
    // A failed save shows its dialog and stops here, so no receipt is kept and no signal is sent.
    if (saved != file::FileResult::Success) {
        MessageDialog::request(MessageDialog::codeForFileResult(saved));
        return;
    }
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    // The marks on the keyboard pane learn what this area holds; a receipt that cannot be kept
    // costs only that mark.
    if (communicator() && !communicator()->receiptVault().isEmpty()) {
        file::Vault vault(communicator()->receiptVault());
        QString why;
        if (!file::ReceiptKeeper::keep(vault, {profile, data::KeyboardInfo::currentModelName(), data::KeyboardInfo::currentIdentifier()},
                                       job.category, job.area, areaName, data, &why))
            qWarning("receipt of a receive not kept: %s", qPrintable(why));
    }
    // out.target() is the name actually written, which differs from the wanted one when that name
    // was taken.
    emit fileWritten(out.target());
    const int number = job.category->number();
    // A group is titled by its group, a single area by its area.
    emit outcomeReported(comm::OutcomeText::received(
        job.groupSize > 0 ? data::AreaTitle::group(profile, number, job.area) : data::AreaTitle::area(profile, number, job.area),
        out.target()));
}

void LocalTreeView::applyHeaderLabels()
{
    // Two or three labels, matching the columns reload builds for the same dateShown.
    QStringList labels{tr("Name"), tr("Size")};
    if (dateShown)
        labels << tr("Date");
    model->setHorizontalHeaderLabels(labels);
}

void LocalTreeView::changeEvent(QEvent *event)
{
    // Header labels are translated again on a language change; the base handler still runs
    // afterwards.
    if (event->type() == QEvent::LanguageChange)
        applyHeaderLabels();
    BaseTreeView::changeEvent(event);
}

}
