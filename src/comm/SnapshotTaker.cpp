// The steps of taking a snapshot.
#include "comm/SnapshotTaker.h"

#include "comm/AreaData.h"
#include "comm/BulkReceiveCommandResult.h"
#include "comm/DataSizesGetCommand.h"
#include "data/AllDataCategory.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/AbstractFile.h"
#include "file/FileResult.h"
#include "file/MemberRecords.h"
#include "file/Vault.h"

#include <QCoreApplication>

namespace qel::vkpr::comm {

// Empty for success or a cancel. The reason is detail when set, else the error code's message,
// else a no-answer text; with failedArea set the text also names the area where it stopped.
QString SnapshotTaker::Outcome::text() const
{
    if (ok || cancelled)
        return {};
    QString why = detail.isEmpty() ? CommandErrorCode::message(error) : detail;
    if (why.isEmpty())
        why = tr("the keyboard did not answer");
    if (failedArea.isEmpty())
        return tr("The snapshot was not taken: %1.").arg(why);
    return tr("The snapshot stopped at %1 and was not kept: %2.").arg(failedArea, why);
}

SnapshotTaker::SnapshotTaker(KeyboardCommunicator &communicator, file::Vault &vault, QObject *parent)
    : QObject(parent), communicator(communicator), vault(vault)
{
}

QString SnapshotTaker::title()
{
    return tr("Taking Snapshot");
}

// The vault is locked before any command is queued and unlocked again by finish(); listing then
// fills the plan, and receiving follows.
void SnapshotTaker::start()
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (!profile || !communicator.isConnected()) {
        finish(CommandErrorCode::CommunicationError);
        return;
    }
    if (!vault.lock(&result.detail)) {
        finish(CommandErrorCode::FileWriteError);
        return;
    }
    // The rows the keyboard pane shows: listed categories, a bank or set as one row. A whole-memory
    // image is what a backup is for.
    for (const data::CategoryAreas &areas : profile->categoryAreas()) {
        // Unlisted categories, ones without areas and the all-data category give no rows.
        if (!areas.listed || areas.count <= 0 || areas.category == data::AllDataCategory::instance())
            continue;
        const data::AreaRows rows(profile, areas.category);
        for (int row = 0; row < rows.rowCount(); ++row) {
            Row r;
            r.category = areas.category;
            r.rows = rows;
            r.row = row;
            plan.append(r);
        }
    }
    record.model = data::KeyboardInfo::currentModelName().trimmed();
    record.identifier = data::KeyboardInfo::currentIdentifier().trimmed();
    listNext();
}

void SnapshotTaker::cancel()
{
    // After finish() a cancel does nothing. Otherwise the flag is set and a running command
    // cancelled; its failed answer, or the next listNext() or receiveNext(), then ends with
    // Cancelled.
    if (done)
        return;
    cancelled = true;
    if (running)
        running->cancel();
}

QString SnapshotTaker::areaText(const Row &row) const
{
    return tr("%1 area %2").arg(row.category->upperName()).arg(row.rows.areaNumber(row.row));
}

// Phase one: one command per row learns whether it holds data, its name and its size. After the
// last row the occupied sizes are totalled, current goes back to 0 and phase two, receiving,
// starts.
void SnapshotTaker::listNext()
{
    if (cancelled) {
        finish(CommandErrorCode::Cancelled);
        return;
    }
    // Sent before the end check, so the last signal is (size, size), a full listing bar.
    emit listingProgress(current, plan.size());
    if (current >= plan.size()) {
        for (const Row &row : qAsConst(plan))
            totalBytes += row.occupied ? row.size : 0;
        current = 0;
        receiving = true;
        receiveNext();
        return;
    }
    const Row &row = plan.at(current);
    if (row.rows.isGroup()) {
        // A bank or set holds data when any member does; its size is theirs together.
        running = KeyboardCommunicator::share(new DataSizesGetCommand(communicator.handler(), row.category->number(),
                                                                      row.rows.firstMemberArea(row.row),
                                                                      row.rows.lastMemberArea(row.row)));
        // The listing counts only when one size comes back per member: sizes 0, 200, 0, 0 for a
        // four-member set give an occupied row of 200 bytes, while three sizes fail it. The name
        // stays empty; a group's fixed name is used when storing.
        const int expected = row.rows.groupSize();
        connect(running.data(), qOverload<QVariant>(&AbstractCommand::finished), this,
                [this, expected](const QVariant &value) {
                    const auto sizes = value.value<QList<unsigned>>();
                    qint64 sum = 0;
                    for (unsigned size : sizes)
                        sum += size;
                    onListed(sizes.size() == expected, sum > 0, QString(), sum);
                },
                Qt::QueuedConnection);
        communicator.queueCommand(running, KeyboardCommunicator::AreaListingPriority);
        return;
    }
    running = communicator.registerAreaDataCommand(
        row.category->number(), row.rows.areaIndex(row.row), this,
        [this](const QVariant &value) {
            const auto area = value.value<AreaData>();
            // A single area counts only when the answer converts to AreaData without error.
            onListed(value.canConvert<AreaData>() && area.error == CommandErrorCode::NoError, area.occupied,
                     area.name.trimmed(), area.size);
        },
        KeyboardCommunicator::AreaListingPriority);
}

void SnapshotTaker::onListed(bool ok, bool occupied, const QString &name, qint64 size)
{
    running.reset();
    // running is dropped first so a later cancel() finds nothing to stop. A failure names the row,
    // unless cancel() caused it: then the error is Cancelled and no area is named.
    if (!ok) {
        finish(cancelled ? CommandErrorCode::Cancelled : CommandErrorCode::CommunicationError, &plan.at(current));
        return;
    }
    Row &row = plan[current];
    row.occupied = occupied;
    row.name = name;
    row.size = size;
    ++current;
    listNext();
}

void SnapshotTaker::receiveNext()
{
    // Empty rows are passed over; a cancel is checked after the skip, before anything new is
    // queued.
    while (current < plan.size() && !plan.at(current).occupied)
        ++current;
    if (cancelled) {
        finish(CommandErrorCode::Cancelled);
        return;
    }
    if (current >= plan.size()) {
        // Every occupied row is stored by now: the record, stamped in UTC, is written last, and
        // its size joins addedBytes.
        record.time = QDateTime::currentDateTimeUtc();
        qint64 listBytes = 0;
        if (!vault.write(record, &result.detail, &listBytes)) {
            finish(CommandErrorCode::FileWriteError);
            return;
        }
        addedBytes += listBytes;
        finish(CommandErrorCode::NoError);
        return;
    }
    const Row &row = plan.at(current);
    const bool isGroup = row.rows.isGroup();
    // A group is received member by member from the member category; member counts from
    // firstMemberArea, so the second member of a set starting at area 40 is area 41.
    const data::DataCategory *source = isGroup ? file::MemberRecords::memberCategory(row.category) : row.category;
    const int area = isGroup ? row.rows.firstMemberArea(row.row) + member : row.rows.areaIndex(row.row);
    const QString label = tr("Receiving from %1 Area %2").arg(row.category->displayName()).arg(row.rows.areaNumber(row.row));
    const qint64 before = doneBytes;
    // The member's share of the bar is an even split of the row's size: 900 bytes over three
    // members gives 300 each; qMax keeps a zero group size from dividing by zero.
    const qint64 share = isGroup ? row.size / qMax(1, row.rows.groupSize()) : row.size;
    running = communicator.registerBulkReceiveCommand(
        source->number(), area, label, ExpectedArea{},
        [this, before, share](AbstractCommand *command) {
            connect(command, qOverload<QVariant>(&AbstractCommand::finished), this, &SnapshotTaker::onReceived);
            connect(command, &AbstractCommand::progress, this, [this, before, share](int partDone, int partTotal) {
                // Progress inside a command: before 1000, share 300 and 2 of 3 parts done give
                // 1200; partDone is capped at partTotal and the sum at totalBytes.
                const qint64 part = partTotal > 0 ? share * qMin(partDone, partTotal) / partTotal : 0;
                emit progress(qMin(before + part, totalBytes), totalBytes);
            });
            if (wiring)
                wiring(command);
        },
        isGroup);
    // A null command was not queued, so no answer will come to carry the snapshot on.
    if (!running)
        finish(CommandErrorCode::CommunicationError, &row);
}

void SnapshotTaker::onReceived(const QVariant &value)
{
    running.reset();
    const Row &row = plan.at(current);
    const auto received = value.value<BulkReceiveCommandResult>();
    if (!value.canConvert<BulkReceiveCommandResult>() || !received.succeeded) {
        // A failure that names no error, including an answer that is no receive result, counts as
        // a communication error; a cancel wins over any other error.
        const CommandErrorCode::T error = cancelled || received.error == CommandErrorCode::Cancelled
            ? CommandErrorCode::Cancelled
            : (received.error == CommandErrorCode::NoError ? CommandErrorCode::CommunicationError : received.error);
        finish(error, &row);
        return;
    }
    if (row.rows.isGroup()) {
        const int area = row.rows.firstMemberArea(row.row) + member;
        // add() gathers member data into payload: Gathering waits for the next member and advances
        // doneBytes by one share; any step other than Gathering or Broken means payload now holds
        // the whole group.
        const file::ReceivedGroup::Step step = group.add(row.category, area, row.rows.groupSize(), received.data, &payload);
        if (step == file::ReceivedGroup::Step::Gathering) {
            ++member;
            doneBytes += row.size / qMax(1, row.rows.groupSize());
            receiveNext();
            return;
        }
        if (step == file::ReceivedGroup::Step::Broken) {
            finish(CommandErrorCode::FileFormatError, &row);
            return;
        }
        reportedName = row.rows.fixedName(row.row);
    } else {
        payload = received.data;
        reportedName = received.name.trimmed().isEmpty() ? row.name : received.name.trimmed();
    }
    if (!storeRow(row, payload, reportedName))
        return;
    member = 0;
    payload.clear();
    doneBytes = 0;
    // doneBytes is recounted from the occupied rows up to this one, dropping the rounding of
    // member shares: a 1000-byte row over three members has added 333 twice, and the recount gives
    // the full 1000.
    for (int i = 0; i <= current; ++i)
        doneBytes += plan.at(i).occupied ? plan.at(i).size : 0;
    emit progress(qMin(doneBytes, totalBytes), totalBytes);
    ++current;
    receiveNext();
}

bool SnapshotTaker::storeRow(const Row &row, const QByteArray &data, const QString &name)
{
    // Stored as the user data file a receive writes, so an export is that same file.
    QByteArray bytes;
    if (file::AbstractFile::serialiseReceived(row.category, data, bytes) != file::FileResult::Success) {
        finish(CommandErrorCode::FileFormatError, &row);
        return false;
    }
    bool wrote = false;
    // put() returns the bytes' hash; wrote false means the same bytes were stored already, so they
    // are neither counted in addedBytes nor discarded on failure.
    const QString hash = vault.store().put(bytes, &result.detail, &wrote);
    if (hash.isEmpty()) {
        finish(CommandErrorCode::FileWriteError, &row);
        return false;
    }
    if (wrote) {
        added << hash;
        addedBytes += bytes.size();
    }
    file::SnapshotRecord::Area area;
    area.category = row.category;
    area.areaIndex = row.rows.areaIndex(row.row);
    area.areaNumber = row.rows.areaNumber(row.row);
    area.name = name;
    area.size = bytes.size();
    area.hash = hash;
    record.areas.append(area);
    return true;
}

void SnapshotTaker::finish(CommandErrorCode::T error, const Row *row)
{
    if (done)
        return;
    done = true;
    result.error = error;
    result.ok = error == CommandErrorCode::NoError;
    result.cancelled = error == CommandErrorCode::Cancelled;
    if (result.ok) {
        result.record = record;
        result.addedBytes = addedBytes;
    } else {
        // A failed or cancelled snapshot keeps nothing: objects this run wrote are discarded and
        // the record is not handed out; the vault is unlocked either way.
        if (row && !result.cancelled)
            result.failedArea = areaText(*row);
        vault.discardObjects(added);
    }
    vault.unlock();
    emit finished();
}

}
