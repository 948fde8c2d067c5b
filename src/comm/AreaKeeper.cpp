// Receives what an area holds and writes it into the History folder.
#include "comm/AreaKeeper.h"

#include "comm/BulkReceiveCommandResult.h"
#include "data/AreaRows.h"
#include "data/AreaTitle.h"
#include "data/DataCategory.h"
#include "data/KeyboardInfo.h"
#include "file/FileResult.h"
#include "file/HistoryFolder.h"
#include "file/MemberRecords.h"

namespace qel::vkpr::comm {

AreaKeeper::AreaKeeper(KeyboardCommunicator &communicator, int categoryNumber, int area, bool group, QObject *parent)
    : QObject(parent)
    , communicator(communicator)
    , group(group)
{
    // Either lookup may yield null; start() then refuses with FileWriteError.
    category = group ? file::MemberRecords::groupCategory(categoryNumber)
                     : data::DataCategory::categoryForNumber(categoryNumber);
    const data::AreaRows rows(data::KeyboardInfo::currentProfile(), category);
    const int row = rows.rowOfArea(area);
    // An area outside every row leaves lastArea at -1, which start() turns into a failure.
    if (row >= 0) {
        areaNumber = rows.areaNumber(row);
        firstArea = rows.firstMemberArea(row);
        nextArea = firstArea;
        lastArea = rows.lastMemberArea(row);
    }
}

QString AreaKeeper::areaTitle() const
{
    // Titled by the first member, so a bank or set is named by its row and not by the member
    // passed in.
    return category ? areaTitle(category->number(), firstArea, group) : QString();
}

QString AreaKeeper::areaTitle(int categoryNumber, int area, bool group)
{
    const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
    if (!profile)
        return QString();
    return group ? data::AreaTitle::group(profile, categoryNumber, area)
                 : data::AreaTitle::area(profile, categoryNumber, area);
}

void AreaKeeper::start()
{
    // With History off this succeeds at once, with an empty path and nothing received.
    if (!communicator.history().isOn()) {
        finish(CommandErrorCode::NoError);
        return;
    }
    // An area this program cannot name cannot be kept, so it is not replaced either.
    if (!category || lastArea < 0) {
        finish(CommandErrorCode::FileWriteError);
        return;
    }
    receiveNext();
}

void AreaKeeper::start(const std::function<void(const QString &)> &kept,
                       const std::function<void(CommandErrorCode::T)> &failed)
{
    // deleteLater only schedules the deletion, so result can still be read inside this handler and
    // the callbacks.
    connect(this, &AreaKeeper::finished, this, [this, kept, failed] {
        deleteLater();
        if (result.error == CommandErrorCode::NoError)
            kept(result.path);
        else
            failed(result.error);
    });
    start();
}

void AreaKeeper::receiveNext()
{
    const int number = category->number();
    const QString label = tr("Keeping a copy of %1").arg(areaTitle());
    const auto wire = [this](AbstractCommand *command) {
        if (wiring)
            wiring(command);
        connect(command, qOverload<QVariant>(&AbstractCommand::finished), this, &AreaKeeper::onReceived);
    };
    // An empty area (or member) comes back as no bytes.
    if (!communicator.registerBulkReceiveCommand(number, nextArea, label, ExpectedArea{}, wire, true))
        finish(CommandErrorCode::CommunicationError);
}

void AreaKeeper::onReceived(const QVariant &value)
{
    if (!value.canConvert<BulkReceiveCommandResult>()) {
        finish(CommandErrorCode::Cancelled);
        return;
    }
    const auto got = value.value<BulkReceiveCommandResult>();
    if (!got.succeeded) {
        // A failed receive without an error code is still reported as a failure, so it can never
        // pass as NoError.
        finish(got.error == CommandErrorCode::NoError ? CommandErrorCode::CommunicationError : got.error);
        return;
    }
    // anyData records whether any member gave bytes; empty members add nothing of their own to the
    // check.
    anyData = anyData || !got.data.isEmpty();
    // Members are joined in area order. For a group, each member's bytes are first wrapped by
    // recordFor.
    received += group ? file::MemberRecords::recordFor(category, got.data) : got.data;
    if (!got.name.isEmpty())
        dataName = got.name;
    // Receives run one after another, each queued only after the previous result: with first 4 and
    // last 7, areas 4, 5, 6 and 7 in turn.
    if (nextArea < lastArea) {
        ++nextArea;
        receiveNext();
        return;
    }
    // When every member was empty there is nothing to keep: success with an empty path.
    if (!anyData) {
        finish(CommandErrorCode::NoError);
        return;
    }
    // A bank or set has no name of its own on the keyboard; its number says which one it was.
    const QString name = group ? QString() : data::AreaRows::shownName(dataName);
    // The file is keyed by the row's areaNumber, not the keyboard's area index.
    const file::HistoryFolder::Kept kept = communicator.history().keep(category, areaNumber, name, received);
    result.path = kept.path;
    // Data the keyboard gave that makes no valid file is named as such, not as a disk problem.
    if (kept.result == file::FileResult::Success)
        finish(CommandErrorCode::NoError);
    else if (kept.result == file::FileResult::FormatError)
        finish(CommandErrorCode::FileFormatError);
    else
        finish(CommandErrorCode::FileWriteError);
}

void AreaKeeper::finish(CommandErrorCode::T error)
{
    result.error = error;
    done = true;
    emit finished();
}

}
