// A file's sends, one command after the other, and the closing of the series.
#include "comm/SendSeries.h"

#include "app/AlwaysYesChecker.h"
#include "comm/AreaKeeper.h"
#include "comm/BulkSendCommandInfo.h"
#include "comm/BulkSendCommandResult.h"
#include "comm/GroupReplaceCheckCommand.h"
#include "comm/GroupReplaceCheckCommandResult.h"
#include "data/KeyboardInfo.h"
#include "file/ReceiptKeeper.h"
#include "file/Vault.h"

namespace qel::vkpr::comm {

SendSeries::SendSeries(KeyboardCommunicator &communicator, int category, const file::SendPlan::FileSend &send,
                       etc::GenericChecker *checker, QObject *parent)
    : QObject(parent)
    , communicator(communicator)
    , categoryNumber(category)
    , send(send)
    , checker(checker)
{
}

BulkSendCommandInfo SendSeries::info(int area) const
{
    BulkSendCommandInfo i;
    i.name = !title.isEmpty() ? title : tr("Sending \"%1\"").arg(send.fileName);
    i.category = categoryNumber;
    i.area = area;
    return i;
}

KeyboardCommunicator::Wiring SendSeries::wiredTo(void (SendSeries::*slot)(const QVariant &))
{
    return [this, slot](AbstractCommand *command) {
        if (wiring)
            wiring(command);
        // Queued to this object's thread, after the caller's own connections.
        connect(command, qOverload<QVariant>(&AbstractCommand::finished), this, slot);
    };
}

void SendSeries::start()
{
    if (send.parts.isEmpty()) {
        finish(CommandErrorCode::FileFormatError);
        return;
    }
    const bool keeping = communicator.history().isOn();
    if (!send.group && !keeping) {
        sendNext();
        return;
    }
    // The whole group is looked at, and asked about, before any member changes; so is a single area
    // whose data is kept before it is replaced.
    const int first = send.parts.first().area;
    auto *check = new GroupReplaceCheckCommand(communicator.handler(), categoryNumber, first, send.parts.last().area);
    check->setAskedAsGroup(send.group);
    check->setReplaceChecker(checker);
    check->setInfo(QVariant::fromValue(info(first)));
    communicator.registerHeavyCommand(check, wiredTo(&SendSeries::onChecked));
}

void SendSeries::onChecked(const QVariant &value)
{
    if (!value.canConvert<GroupReplaceCheckCommandResult>()) {
        finish(CommandErrorCode::Cancelled, send.parts.first().area);
        return;
    }
    const auto checked = value.value<GroupReplaceCheckCommandResult>();
    if (checked.error != CommandErrorCode::NoError) {
        finish(checked.error, send.parts.first().area);
        return;
    }
    if (checked.declined) {
        result.declined = true;
        finish(CommandErrorCode::NoError);
        return;
    }
    occupied = checked.occupied;
    askedAlready = true;
    if (!occupied.isEmpty() && communicator.history().isOn())
        keepThenSend();
    else
        sendNext();
}

void SendSeries::keepThenSend()
{
    auto *keeper = new AreaKeeper(communicator, categoryNumber, send.parts.first().area, send.group, this);
    keeper->setWiring(wiring);
    keeper->start(
        [this](const QString &path) {
            result.historyPath = path;
            sendNext();
        },
        [this](CommandErrorCode::T error) {
            result.keepFailed = true;
            finish(error, send.parts.first().area);
        });
}

void SendSeries::sendNext()
{
    // A member the file leaves empty has nothing to send: the keyboard refuses an empty transfer.
    while (next < send.parts.size() && send.parts.at(next).bytes.isEmpty())
        ++next;
    if (next >= send.parts.size()) {
        finish(CommandErrorCode::NoError);
        return;
    }
    const file::SendPlan::Part &part = send.parts.at(next++);
    // The answer was given once, before the sends, for the whole group (or the kept area).
    etc::GenericChecker *asked = askedAlready ? etc::AlwaysYesChecker::instance() : checker.data();
    communicator.registerBulkSendCommand(categoryNumber, part.area, part.bytes, ExpectedArea{}, asked, info(part.area),
                                         wiredTo(&SendSeries::onSent));
}

void SendSeries::onSent(const QVariant &value)
{
    if (!value.canConvert<BulkSendCommandResult>()) {
        finish(CommandErrorCode::Cancelled, send.parts.at(next - 1).area);
        return;
    }
    const auto sent = value.value<BulkSendCommandResult>();
    if (sent.error != CommandErrorCode::NoError) {
        finish(sent.error, sent.area);
        return;
    }
    if (sent.bytes == 0) {
        // An occupied area the user chose to keep.
        result.declined = true;
        finish(CommandErrorCode::NoError);
        return;
    }
    result.bytes += sent.bytes;
    lastSentArea = sent.area;
    sendNext();
}

void SendSeries::finish(CommandErrorCode::T error, int area)
{
    result.error = error;
    result.failedArea = error == CommandErrorCode::NoError ? -1 : area;
    if (error == CommandErrorCode::NoError && !result.declined) {
        for (const file::SendPlan::Part &part : send.parts) {
            if (part.bytes.isEmpty() && occupied.contains(part.area))
                result.keptAreas << part.area;
        }
    }
    // Keyboards that end each send with EXI keep the series open until EBS (or RJC) closes it. The
    // end is refused while other sends wait, and the last of them closes the series then; a failure
    // rejects whatever is open, and a series that sent nothing has nothing to end.
    // A failed keep is rejected as well: nothing of this file went out, but the keep's own receive,
    // or the files of a package before this one, left the series open.
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (profile && profile->endsBulkWithExi()) {
        if (error != CommandErrorCode::NoError)
            communicator.registerRejectCommand(categoryNumber, area >= 0 ? area : send.parts.value(0).area);
        else if (lastSentArea >= 0 && endsSeries)
            communicator.registerMultipleBulkSendEndCommand(categoryNumber, lastSentArea);
    }
    if (error == CommandErrorCode::NoError && !result.declined && result.keptAreas.isEmpty() && result.bytes > 0
        && !communicator.receiptVault().isEmpty()) {
        // The keyboard holds the whole file now: the marks on the keyboard panes learn it. A receipt
        // that cannot be kept costs only that mark.
        file::Vault vault(communicator.receiptVault());
        QString why;
        if (!file::ReceiptKeeper::keepSent(vault, {profile, data::KeyboardInfo::currentModelName(), data::KeyboardInfo::currentIdentifier()},
                                           categoryNumber, send, &why))
            qWarning("receipt of a send not kept: %s", qPrintable(why));
    }
    done = true;
    emit finished();
}

}
