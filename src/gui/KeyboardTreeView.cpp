// The keyboard pane: lazily listed areas, memory use, sends by drop, clears of selected areas.
#include "gui/KeyboardTreeView.h"

#include "comm/AbstractCommand.h"
#include "comm/AreaData.h"
#include "comm/AreaDeleteSeries.h"
#include "comm/AreaKeeper.h"
#include "comm/AreaDeleteCommandInfo.h"
#include "comm/AreaDeleteCommandResult.h"
#include "comm/BulkDumpCommand.h"
#include "comm/BulkReceiveCommandResult.h"
#include "comm/BulkSendCommandInfo.h"
#include "comm/BulkSendCommandResult.h"
#include "comm/CategoryMemoryCommandResult.h"
#include "comm/CommunicationThread.h"
#include "comm/DataSizesGetCommand.h"
#include "comm/KeyboardCommunicator.h"
#include "comm/OutcomeText.h"
#include "comm/SendSeries.h"
#include "data/AreaTitle.h"
#include "data/DataCategory.h"
#include "data/DataPackage.h"
#include "data/KeyboardInfo.h"
#include "file/SendPlan.h"
#include "gui/AreaDragKeys.h"
#include "gui/DataReplaceUserConfirmChecker.h"
#include "gui/MessageDialog.h"

#include <QDrag>
#include <algorithm>
#include <QFileInfo>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QStandardItemModel>

namespace qel::vkpr::gui {

// Every placeholder begins with '<', so shownName treats any of them as no name. The load timer
// requests only rows that still read loadingText.
const char *const KeyboardTreeView::loadingText = "<Loading>";
const char *const KeyboardTreeView::queuedText = "<Queued>";
const char *const KeyboardTreeView::errorText = "<Error>";

namespace {
// Right-aligned and vertically centred.
constexpr int numberAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

KeyboardTreeView::KeyboardTreeView(QWidget *parent)
    : RemoteTreeView(parent)
    , model(new QStandardItemModel(this))
{
    // The single-shot timer delays listing until scrolling or resizing has paused. reload(nullptr)
    // then leaves one empty row and the header labels.
    setModel(model);
    loadTimer.setInterval(loadDelayMs);
    loadTimer.setSingleShot(true);
    connect(&loadTimer, &QTimer::timeout, this, &KeyboardTreeView::areaDataLoadTimerSlot);
    reload(nullptr);
}

bool KeyboardTreeView::isConnected() const
{
    // Rows can be laid out only with a current profile, so a connected communicator without one
    // still counts as not connected.
    return communicator() && communicator()->isConnected() && data::KeyboardInfo::currentProfile();
}

QString KeyboardTreeView::rowText(int row, int column) const
{
    const QStandardItem *item = model->item(row, column);
    return item ? item->text() : QString();
}

void KeyboardTreeView::setRow(int row, const QString &name, const QString &size, bool icon)
{
    // A row index from an answer can fall outside the rows after a reload; such answers are
    // dropped.
    if (row < 0 || row >= model->rowCount())
        return;
    QStandardItem *nameItem = model->item(row, NameColumn);
    nameItem->setText(name);
    // The category icon is shown only when asked for and a category is shown.
    nameItem->setIcon(icon && current ? current->smallIcon() : QIcon());
    model->item(row, SizeColumn)->setText(size);
    describeRow(row);
}

void KeyboardTreeView::describeRow(int row)
{
    // A screen reader on any cell reads the whole row: area, name and size.
    const QString area = tr("Area %1").arg(model->item(row, AreaColumn)->text());
    const QString name = model->item(row, NameColumn)->text().trimmed();
    const QString size = model->item(row, SizeColumn)->text().trimmed();
    // For example, area "12", name "Piano" and size "3 KB" give "Area 12, Piano, 3 KB"; an empty
    // name gives "Area 12, empty". Placeholders such as "<Loading>" are read as names.
    const QString text = name.isEmpty() ? tr("%1, empty").arg(area)
        : size.isEmpty()                ? tr("%1, %2").arg(area, name)
                                        : tr("%1, %2, %3").arg(area, name, size);
    for (int column : {AreaColumn, NameColumn, SizeColumn})
        model->item(row, column)->setData(text, Qt::AccessibleTextRole);
}

void KeyboardTreeView::reload()
{
    reload(current);
}

void KeyboardTreeView::reload(const data::DataCategory *category)
{
    // A reload of the same category keeps the scroll position.
    if (category != current)
        scrollToTop();
    current = category;
    rows = data::AreaRows(data::KeyboardInfo::currentProfile(), category);
    // Group-size answers carry the generation they were asked in; raising it here makes every
    // answer asked before this reload be dropped.
    ++generation;
    // Both sets are cleared so that the timer lists every row of the new layout afresh.
    ignoreRows.clear();
    requestedRows.clear();
    model->clear();
    // Listings of the category shown before are no longer wanted.
    if (communicator())
        communicator()->communicationThread()->clear(comm::KeyboardCommunicator::QueryPriority);

    reloadMemoryBar(category, false);

    // Each row starts as loadingText. A row with a send or clear still waiting on any of its
    // member areas shows queuedText instead, which the timer never requests.
    if (isConnected() && current && rows.rowCount() > 0) {
        const int number = current->number();
        for (int row = 0; row < rows.rowCount(); ++row) {
            auto *area = new QStandardItem(QString::number(rows.areaNumber(row)));
            area->setTextAlignment(Qt::Alignment(numberAlignment));
            auto *name = new QStandardItem(current->smallIcon(), QLatin1String(loadingText));
            auto *size = new QStandardItem;
            size->setTextAlignment(Qt::Alignment(numberAlignment));
            model->appendRow({area, name, size});
            describeRow(row);
            bool queued = false;
            for (int a = rows.firstMemberArea(row); a <= rows.lastMemberArea(row); ++a)
                queued = queued || pending.value(number).value(a) > 0;
            if (queued)
                setRow(row, QLatin1String(queuedText), QString(), false);
        }
        loadTimer.start();
    } else {
        // With nothing to list the view still has one blank row. Drops, drags and send targets are
        // bounded by rows.rowCount(), which is then zero, so this row is never used.
        model->appendRow({new QStandardItem, new QStandardItem, new QStandardItem});
    }
    applyHeaderLabels();
}

void KeyboardTreeView::scrollContentsBy(int dx, int dy)
{
    RemoteTreeView::scrollContentsBy(dx, dy);
    // Each scroll restarts the single-shot timer, so listing waits loadDelayMs after the last
    // scroll.
    if (rows.rowCount() > 0)
        loadTimer.start();
}

void KeyboardTreeView::resizeEvent(QResizeEvent *event)
{
    RemoteTreeView::resizeEvent(event);
    // The rows that fit change with the height, so they are listed again after the timer delay.
    if (rows.rowCount() > 0)
        loadTimer.start();
}

void KeyboardTreeView::areaDataLoadTimerSlot()
{
    if (!isConnected() || !current || rows.rowCount() == 0)
        return;
    // The visible rows are found by hit-testing the top and bottom pixel rows of the viewport.
    const int first = indexAt(QPoint(0, 0)).row();
    int last = indexAt(QPoint(0, viewport()->height() - 1)).row();
    // The list ends above the bottom of the viewport.
    if (last < 0 && first >= 0)
        last = rows.rowCount() - 1;
    // loadRange widens the visible range by loadMargin rows, so rows just out of view are ready
    // when scrolled to.
    const QPair<int, int> range = data::AreaRows::loadRange(first, last, rows.rowCount(), loadMargin);
    for (int row = range.first; row <= range.second; ++row) {
        // A row is asked for once: requestedRows holds rows already asked for, and ignoreRows
        // holds rows refreshRow has already queued.
        if (rowText(row) == QLatin1String(loadingText) && !requestedRows.contains(row) && !ignoreRows.contains(row))
            requestArea(row, comm::KeyboardCommunicator::QueryPriority);
    }
}

void KeyboardTreeView::requestArea(int row, int priority)
{
    if (!communicator() || !current)
        return;
    // The row is recorded before the command is queued, so the next timer run does not ask for it
    // again. loadArea(row) picks which area's answer stands for the row.
    requestedRows.insert(row);
    communicator()->registerAreaDataCommand(current->number(), rows.loadArea(row), this,
                                            &KeyboardTreeView::onFinishAreaDataLoad, priority);
}

void KeyboardTreeView::onFinishAreaDataLoad(QVariant result)
{
    if (!current || !result.canConvert<comm::AreaData>())
        return;
    const comm::AreaData data = result.value<comm::AreaData>();
    // Answers for a category no longer shown are dropped.
    if (data.category != current->number())
        return;
    const int row = rows.rowForAnswer(data.area);
    // A row waiting for a send or clear keeps its placeholder; the series refreshes it when it
    // ends.
    if (row < 0 || isRowPending(row))
        return;
    if (data.error != comm::CommandErrorCode::NoError) {
        setRow(row, QLatin1String(errorText), QString(), false);
        return;
    }
    if (rows.isGroup()) {
        // The row stands for the whole bank or set: its size is the sum of its members'.
        requestGroupSizes(row);
        return;
    }
    if (!data.occupied) {
        setRow(row, QString(), QString(), false);
        return;
    }
    // A fixed name from the layout takes precedence over the name the keyboard reports.
    const QString fixed = rows.fixedName(row);
    setRow(row, fixed.isEmpty() ? data::AreaRows::shownName(data.name) : fixed,
           data::AreaRows::shownSize(data.size), true);
}

void KeyboardTreeView::requestGroupSizes(int row)
{
    if (!communicator())
        return;
    auto command = comm::KeyboardCommunicator::share(new comm::DataSizesGetCommand(
        communicator()->handler(), current->number(), rows.firstMemberArea(row), rows.lastMemberArea(row)));
    // The generation and category are captured now and compared when the answer arrives, so the
    // answer is dropped if the view was reloaded or the row became pending meanwhile.
    const quint64 asked = generation;
    const data::DataCategory *category = current;
    connect(command.data(), qOverload<QVariant>(&comm::AbstractCommand::finished), this,
            [this, row, asked, category](const QVariant &sizes) {
                if (asked == generation && category == current && !isRowPending(row))
                    showGroupSizes(row, sizes.value<QList<unsigned>>());
            },
            Qt::QueuedConnection);
    communicator()->queueCommand(command, comm::KeyboardCommunicator::QueryPriority);
}

void KeyboardTreeView::showGroupSizes(int row, const QList<unsigned> &sizes)
{
    // A count that differs from the group size is shown as an error. With matching counts, for
    // example sizes 0, 2048 and 0, the row shows the sum, 2048; a sum of 0 marks the whole group
    // empty.
    if (sizes.size() != rows.groupSize()) {
        setRow(row, QLatin1String(errorText), QString(), false);
        return;
    }
    // The total is summed in 64 bits, so many large members do not wrap around.
    qint64 sum = 0;
    for (unsigned size : sizes)
        sum += size;
    if (sum == 0)
        setRow(row, QString(), QString(), false);
    else
        setRow(row, rows.fixedName(row), data::AreaRows::shownSize(sum), true);
}

void KeyboardTreeView::reloadMemoryBar(const data::DataCategory *category, bool notGet)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    // The bar is hidden unless the shown category has a category memory and the current profile
    // holds it.
    if (!isConnected() || !category || !category->hasCategoryMemory() || !profile || !profile->holds(category)) {
        emit notifyMemoryDisplayRequired(false);
        return;
    }
    // The bar is reset and shown before any query, so stale figures disappear even when the query
    // is skipped below.
    emit requireCategoryMemoryReset();
    emit notifyMemoryDisplayRequired(true);
    // A query between the sends of a batch would only slow it down; the last send asks again.
    if (notGet || !communicator()->communicationThread()->isEmpty(comm::KeyboardCommunicator::HeavyPriority)
        || comm::BulkDumpCommand::bulkTransferRunning())
        return;
    comm::CategoryMemoryCommandInfo info;
    // A negative empty-area size is clamped to 0 before it is sent.
    info.areaSize = qMax(0, category->emptyAreaSize());
    info.areaCount = profile->areaCount(category);
    communicator()->registerCategoryMemoryCommand(category->number(), info, this,
                                                  &KeyboardTreeView::onFinishCategoryMemoryLoad);
}

void KeyboardTreeView::onFinishCategoryMemoryLoad(QVariant result)
{
    if (!current || !result.canConvert<comm::CategoryMemoryCommandResult>())
        return;
    const comm::CategoryMemoryCommandResult memory = result.value<comm::CategoryMemoryCommandResult>();
    if (memory.category != current->number())
        return;
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    // A failed query, a missing profile or a negative result from usedPercent all become -1 and
    // are reported as a memory error.
    const int percent = memory.error == comm::CommandErrorCode::NoError && profile
        ? data::AreaRows::usedPercent(memory.used, memory.total, qMax(0, current->emptyAreaSize()),
                                      profile->areaCount(current))
        : -1;
    if (percent < 0) {
        emit notifyCategoryMemoryError();
        return;
    }
    // The total is fixed at 100, so the current value is read as a percentage.
    emit notifyCategoryTotalMemory(100);
    emit notifyCategoryCurrentMemory(percent);
    emit notifyCategoryMemoryOk();
}

void KeyboardTreeView::clearIgnoreRow()
{
    ignoreRows.clear();
}

// Counts per category and area how many series are waiting on that area. For example, two sends to
// area 5 give 2, and when one ends it drops to 1, so the row stays pending. At zero the entry is
// removed.
void KeyboardTreeView::markPending(int categoryNumber, int area, int delta)
{
    QHash<int, int> &areas = pending[categoryNumber];
    const int count = areas.value(area) + delta;
    if (count > 0)
        areas.insert(area, count);
    else
        areas.remove(area);
}

// A row is pending if any member area is waiting; for an ungrouped row the first and last member
// are the same area.
bool KeyboardTreeView::isRowPending(int row) const
{
    if (!current)
        return false;
    const QHash<int, int> areas = pending.value(current->number());
    for (int a = rows.firstMemberArea(row); a <= rows.lastMemberArea(row); ++a) {
        if (areas.value(a) > 0)
            return true;
    }
    return false;
}

// --- Drag and drop ----------------------------------------------------------------------------------

bool KeyboardTreeView::acceptsDropAt(const QPoint &pos, const QMimeData *mime) const
{
    // Only local files dropped on a listed row of the shown category are accepted.
    if (!isConnected() || !current || localFiles(mime).isEmpty())
        return false;
    const int row = indexAt(pos).row();
    return row >= 0 && row < rows.rowCount();
}

void KeyboardTreeView::dragEnterEvent(QDragEnterEvent *event)
{
    // On entering, only the kind of payload is checked; dragMoveEvent then checks the row under
    // the pointer.
    if (isConnected() && current && !localFiles(event->mimeData()).isEmpty()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KeyboardTreeView::dragMoveEvent(QDragMoveEvent *event)
{
    // The base class scrolls near the edges and draws the indicator; the decision is ours.
    RemoteTreeView::dragMoveEvent(event);
    if (acceptsDropAt(event->pos(), event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void KeyboardTreeView::dropEvent(QDropEvent *event)
{
    if (!acceptsDropAt(event->pos(), event->mimeData())) {
        event->ignore();
        return;
    }
    // The row and paths are read before the event is accepted and handed to sendFiles.
    const int row = indexAt(event->pos()).row();
    const QStringList paths = localFiles(event->mimeData());
    event->setDropAction(Qt::CopyAction);
    event->accept();
    sendFiles(row, paths);
}

void KeyboardTreeView::startDrag(Qt::DropActions supportedActions)
{
    // Areas are only copied out, whatever actions the view offers.
    Q_UNUSED(supportedActions)
    if (!current || !isConnected())
        return;
    QList<AreaDragKeys::Key> keys;
    // Only areas that hold data can be received.
    for (const SelectedArea &area : selectedDataAreas())
        keys << AreaDragKeys::Key{current, area.areaIndex};
    if (keys.isEmpty())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(AreaDragKeys::encode(keys));
    drag->exec(Qt::CopyAction);
}

QString KeyboardTreeView::shownName(int row) const
{
    const QString text = rowText(row);
    // Placeholders begin with '<', so a loading, queued or error row reads as having no name.
    return text.startsWith(QLatin1Char('<')) ? QString() : text.trimmed();
}

QString KeyboardTreeView::titleOf(int categoryNumber, int area, bool group) const
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    return group ? data::AreaTitle::group(profile, categoryNumber, area)
                 : data::AreaTitle::area(profile, categoryNumber, area);
}

QList<KeyboardTreeView::SelectedArea> KeyboardTreeView::selectedDataAreas() const
{
    QList<SelectedArea> areas;
    if (!current)
        return areas;
    QModelIndexList selected = selectionModel()->selectedRows(AreaColumn);
    // Sorting puts the areas in row order rather than the order in which they were selected.
    std::sort(selected.begin(), selected.end());
    for (const QModelIndex &index : selected) {
        const int row = index.row();
        // Rows past the layout, empty rows, placeholder rows and pending rows are skipped.
        if (row >= rows.rowCount() || shownName(row).isEmpty() || isRowPending(row))
            continue;
        // A grouped row is titled by its first member area; a single row is titled by its own
        // area.
        const QString title = rows.isGroup() ? titleOf(current->number(), rows.firstMemberArea(row), true)
                                             : titleOf(current->number(), rows.areaIndex(row), false);
        areas << SelectedArea{row, rows.areaIndex(row), title, shownName(row)};
    }
    return areas;
}

int KeyboardTreeView::sendTargetRow() const
{
    if (!current || rows.rowCount() == 0)
        return -1;
    const QModelIndex index = currentIndex();
    // The current row wins; without one, the first row listed as empty is used. Rows still loading
    // or queued are not empty, so they are never picked.
    if (index.isValid() && index.row() < rows.rowCount())
        return index.row();
    for (int row = 0; row < rows.rowCount(); ++row) {
        if (rowText(row).isEmpty())
            return row;
    }
    return -1;
}

// --- Sending ----------------------------------------------------------------------------------------

void KeyboardTreeView::sendFiles(int row, const QStringList &paths)
{
    if (!isConnected() || !current)
        return;
    sendToCategory(current, rows, row, paths);
}

void KeyboardTreeView::applyDataPackage(const data::DataPackage *package)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (!package || !isConnected() || !profile)
        return;
    QStringList unplaced;
    for (const data::DataPackageElement &element : package->elements()) {
        const QString path = package->resolvedPath(element);
        const data::AreaRows areaRows(profile, element.category);
        // Elements whose category is missing or not held by the profile, or whose row is out of
        // range, are collected and reported once, by file name.
        if (!element.category || !profile->holds(element.category) || element.areaNum < 0
            || element.areaNum >= areaRows.rowCount()) {
            unplaced << QFileInfo(path).fileName();
            continue;
        }
        // The view's own rows when the item is for the category shown, so that its row shows the send.
        sendToCategory(element.category, element.category == current ? rows : areaRows, element.areaNum, {path});
    }
    if (!unplaced.isEmpty())
        MessageDialog::informNotSent(unplaced);
}

void KeyboardTreeView::sendToCategory(const data::DataCategory *category, const data::AreaRows &areaRows, int row,
                                      const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // The plan splits the paths into sends and problems. Each problem gets its own message, and
    // each send starts its own series.
    const file::SendPlan plan =
        file::SendPlan::build(areaRows, category, row, paths, data::KeyboardInfo::currentModelName());
    // The reason the command-line tool gives for the same file.
    for (const file::SendPlan::Problem &problem : plan.problems)
        MessageDialog::request(MessageDialog::codeForFileResult(problem.fileResult),
                               problem.fileName + QStringLiteral(": ")
                                   + comm::OutcomeText::fileProblem(problem.fileResult, category));
    for (const file::SendPlan::FileSend &send : plan.sends)
        startSeries(category, send);
}

void KeyboardTreeView::startSeries(const data::DataCategory *category, const file::SendPlan::FileSend &send)
{
    const int number = category->number();
    auto *series = new comm::SendSeries(*communicator(), number, send, replaceChecker, this);
    // The wiring runs for each command the series creates, so every step reaches the progress
    // panel and control relays.
    series->setWiring([this](comm::AbstractCommand *command) {
        connect(command, &comm::AbstractCommand::started, this, &KeyboardTreeView::onStartBulkSend);
        connect(command, qOverload<QVariant>(&comm::AbstractCommand::finished), this,
                &KeyboardTreeView::onFinishBulkSend);
        connect(command, &comm::AbstractCommand::progress, this, &BaseTreeView::emitCommandProgress);
        connect(command, &comm::AbstractCommand::cancelDisableRequested, this,
                &KeyboardTreeView::commandCancelDisableRequired);
        relayControlTo(command);
        emit newCommandRegistered();
    });
    // The old name is read before the row turns into queuedText below, since after that shownName
    // would return nothing.
    const QString oldName = category == current ? shownName(send.row) : QString();
    connect(series, &comm::SendSeries::finished, this, [this, series, oldName] { onSeriesFinished(series, oldName); });
    // Only a confirming checker is told the names to ask about; it forgets the area when the
    // series ends.
    if (auto *asker = qobject_cast<DataReplaceUserConfirmChecker *>(replaceChecker)) {
        const int area = send.parts.value(0).area;
        asker->describe(number, area, oldName, send.fileName, communicator()->history().isOn());
        connect(series, &comm::SendSeries::finished, asker, [asker, number, area] { asker->forget(number, area); });
    }
    // The row waits for the whole series: listings of it meanwhile would show half a bank.
    for (const file::SendPlan::Part &part : send.parts)
        markPending(number, part.area, 1);
    if (category == current)
        setRow(send.row, QLatin1String(queuedText), QString(), false);
    series->start();
}

void KeyboardTreeView::onStartBulkSend(QVariant info)
{
    // The receive that keeps the replaced data is titled by its text.
    if (!info.canConvert<comm::BulkSendCommandInfo>()) {
        emit commandStarted(info.toString());
        return;
    }
    const comm::BulkSendCommandInfo send = info.value<comm::BulkSendCommandInfo>();
    emit commandStarted(send.name);
    if (current && current->number() == send.category) {
        const int row = rows.rowOfArea(send.area);
        if (row >= 0) {
            // Refreshed when the series has finished, not by the timer meanwhile.
            setRow(row, QLatin1String(loadingText), QString(), true);
            // Putting the row in requestedRows stops the load timer from listing it while the send
            // runs.
            requestedRows.insert(row);
        }
    }
}

void KeyboardTreeView::onFinishBulkSend(QVariant result)
{
    emit commandFinished(result);
}

void KeyboardTreeView::onSeriesFinished(comm::SendSeries *series, const QString &oldName)
{
    // The series is in the middle of its own signal, so it is deleted later rather than at once.
    series->deleteLater();
    const int number = series->category();
    // Every part was marked once when the series started, so each is unmarked once here.
    for (const file::SendPlan::Part &part : series->fileSend().parts)
        markPending(number, part.area, -1);
    const comm::SendSeries::Outcome &outcome = series->outcome();
    if (!outcome.historyPath.isEmpty())
        emit keptInHistory(outcome.historyPath);
    // A failed keep is reported in its own dialog; any other error goes to notifyError.
    if (outcome.keepFailed)
        reportNotKept(number, series->fileSend().parts.value(0).area, series->fileSend().group, outcome.error);
    else if (outcome.error != comm::CommandErrorCode::NoError)
        emit notifyError(outcome.error, QString());
    if (!outcome.keptAreas.isEmpty())
        MessageDialog::request(MessageDialog::MembersNotCleared,
                               tr("%1 (empty in %2)")
                                   .arg(data::AreaTitle::members(data::KeyboardInfo::currentProfile(), number,
                                                                 outcome.keptAreas),
                                        series->fileSend().fileName));
    const QString area = titleOf(number, series->fileSend().parts.value(0).area, series->fileSend().group);
    const QString fileName = series->fileSend().fileName;
    // Exactly one outcome line is reported, checked in this order: keep failed, send declined,
    // error, sent.
    if (outcome.keepFailed)
        emit outcomeReported(comm::OutcomeText::notKept(area, outcome.error));
    else if (outcome.declined)
        emit outcomeReported(comm::OutcomeText::skipped(fileName, area));
    else if (outcome.error != comm::CommandErrorCode::NoError)
        emit outcomeReported(comm::OutcomeText::sendFailed(fileName, area, outcome.error));
    else
        emit outcomeReported(comm::OutcomeText::sent(fileName, area, oldName, !outcome.historyPath.isEmpty()));
    // The row is refreshed through its first part's area, which is the area the row shows.
    refreshRow(number, series->fileSend().parts.value(0).area);
    reloadMemoryBar(current, false);
}

void KeyboardTreeView::refreshRow(int categoryNumber, int area)
{
    if (!current || current->number() != categoryNumber)
        return;
    const int row = rows.rowOfArea(area);
    // A row still pending is left for the series that ends last.
    if (row < 0 || isRowPending(row))
        return;
    // ignoreRows keeps the load timer from asking again while this listing waits. The listing is
    // queued at AreaListingPriority, which the comment in onStartAreaClear says runs ahead of the
    // waiting queries.
    ignoreRows.insert(row);
    setRow(row, QLatin1String(loadingText), QString(), true);
    requestArea(row, comm::KeyboardCommunicator::AreaListingPriority);
}

// --- Clearing ---------------------------------------------------------------------------------------

void KeyboardTreeView::clearSelectedArea()
{
    // Nothing is cleared when the category cannot be deleted.
    if (!isConnected() || !current || !current->isDeletable())
        return;
    const int number = current->number();
    // An empty area, or one whose state is not known, is not cleared.
    for (const SelectedArea &selected : selectedDataAreas()) {
        const int row = selected.row;
        const int area = selected.areaIndex;
        const QString title = tr("Deleting ") + current->translatedName() + tr(" Area ")
            + QString::number(rows.areaNumber(row));
        auto *series = new comm::AreaDeleteSeries(*communicator(), number, area, title, this);
        series->setWiring([this](comm::AbstractCommand *command) {
            connect(command, &comm::AbstractCommand::started, this, &KeyboardTreeView::onStartAreaClear);
            connect(command, qOverload<QVariant>(&comm::AbstractCommand::finished), this,
                    &KeyboardTreeView::onFinishAreaClear);
            connect(command, &comm::AbstractCommand::progress, this, &BaseTreeView::emitCommandProgress);
            relayControlTo(command);
            // The keep before the delete is a command of its own for the progress panel to count.
            emit newCommandRegistered();
        });
        const QString oldName = selected.name;
        connect(series, &comm::AreaDeleteSeries::finished, this,
                [this, series, oldName] { onDeleteSeriesFinished(series, oldName); });
        // Marked before the start: a keep that fails at once reports (and unmarks) within it.
        markPending(number, area, 1);
        ignoreRows.insert(row);
        // A series that fails to start is discarded, and its marks are undone so the row is listed
        // normally.
        if (!series->start()) {
            delete series;
            markPending(number, area, -1);
            ignoreRows.remove(row);
            continue;
        }
        // The row shows queuedText only if the area is still pending, since a keep that failed
        // inside start() has already unmarked it.
        if (isRowPending(row))
            setRow(row, QLatin1String(queuedText), QString(), false);
    }
}

void KeyboardTreeView::sendToTrash()
{
    clearSelectedArea();
}

void KeyboardTreeView::onStartAreaClear(QVariant info)
{
    // The receive that keeps the area's data first is titled by its text.
    if (!info.canConvert<comm::AreaDeleteCommandInfo>()) {
        // A payload that is not delete info comes from the keep receive; its text is the title.
        emit commandStarted(info.toString());
        return;
    }
    const comm::AreaDeleteCommandInfo clear = info.value<comm::AreaDeleteCommandInfo>();
    emit commandStarted(clear.name);
    // The mark is dropped when the delete itself starts, so the isRowPending check in refreshRow
    // passes unless another series still waits on the area.
    markPending(clear.category, clear.area, -1);
    // Queued ahead of everything still waiting, so it runs right after this clear.
    refreshRow(clear.category, clear.area);
}

void KeyboardTreeView::onFinishAreaClear(QVariant result)
{
    emit commandFinished(result);
    // The keep before the delete: its series reports a failure.
    if (result.canConvert<comm::BulkReceiveCommandResult>())
        return;
    const comm::AreaDeleteCommandResult cleared = result.value<comm::AreaDeleteCommandResult>();
    // A result that is neither a keep nor a delete result is reported as a cancel.
    if (!result.canConvert<comm::AreaDeleteCommandResult>())
        emit notifyError(comm::CommandErrorCode::Cancelled, QString());
    else if (cleared.error != comm::CommandErrorCode::NoError)
        emit notifyError(cleared.error, QString());
    emit areaDeleteFinished();
    reloadMemoryBar(current, false);
}

void KeyboardTreeView::onDeleteSeriesFinished(comm::AreaDeleteSeries *series, const QString &oldName)
{
    series->deleteLater();
    const comm::AreaDeleteSeries::Outcome &outcome = series->outcome();
    if (!outcome.historyPath.isEmpty())
        emit keptInHistory(outcome.historyPath);
    const QString area = titleOf(series->category(), series->area(), false);
    if (outcome.keepFailed)
        emit outcomeReported(comm::OutcomeText::notKept(area, outcome.error));
    else if (outcome.error != comm::CommandErrorCode::NoError)
        emit outcomeReported(comm::OutcomeText::deleteFailed(area, outcome.error));
    else
        emit outcomeReported(comm::OutcomeText::deleted(area, oldName, !outcome.historyPath.isEmpty()));
    // After a successful keep, onStartAreaClear has already unmarked the area and refreshed the
    // row.
    if (!outcome.keepFailed)
        return;
    // The delete never started: the row is no longer waiting for it.
    markPending(series->category(), series->area(), -1);
    ignoreRows.remove(rows.rowOfArea(series->area()));
    refreshRow(series->category(), series->area());
    reportNotKept(series->category(), series->area(), false, series->outcome().error);
}

void KeyboardTreeView::reportNotKept(int categoryNumber, int area, bool group, comm::CommandErrorCode::T error)
{
    // A cancel shows nothing, as everywhere.
    if (error == comm::CommandErrorCode::Cancelled)
        return;
    const QString title = comm::AreaKeeper::areaTitle(categoryNumber, area, group);
    const QString reason = comm::CommandErrorCode::message(error);
    // Without an error message, the dialog shows only the area title.
    MessageDialog::request(MessageDialog::NotKept, reason.isEmpty() ? title : title + QStringLiteral(": ") + reason);
}

void KeyboardTreeView::applyHeaderLabels()
{
    // model->clear() in reload drops the header labels too, so they are set again after every
    // reload.
    model->setHorizontalHeaderLabels({tr("Area"), tr("Data Name"), tr("Size")});
}

void KeyboardTreeView::changeEvent(QEvent *event)
{
    // On a language change the header labels are translated again.
    if (event->type() == QEvent::LanguageChange)
        applyHeaderLabels();
    BaseTreeView::changeEvent(event);
}

}
