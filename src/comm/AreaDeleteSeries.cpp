// Keep, then delete.
#include "comm/AreaDeleteSeries.h"

#include "comm/AreaDeleteCommandResult.h"
#include "comm/AreaKeeper.h"
#include "data/KeyboardInfo.h"

namespace qel::vkpr::comm {

AreaDeleteSeries::AreaDeleteSeries(KeyboardCommunicator &communicator, int category, int area, const QString &name,
                                   QObject *parent)
    : QObject(parent)
    , communicator(communicator)
    , categoryNumber(category)
    , areaIndex(area)
    , name(name)
{
}

bool AreaDeleteSeries::start()
{
    // Returns false without queuing anything, so the caller must not wait for finished().
    if (!KeyboardCommunicator::canDelete(categoryNumber))
        return false;
    // With History off, nothing is kept and the delete is queued straight away.
    if (!communicator.history().isOn())
        return startDelete();
    // The keeper is a child of this series, and its two-callback start makes it delete itself once
    // it reports.
    auto *keeper = new AreaKeeper(communicator, categoryNumber, areaIndex, false, this);
    keeper->setWiring(wiring);
    keeper->start(
        [this](const QString &path) {
            result.historyPath = path;
            // historyPath is already set here, so a failed queueing still tells where the kept
            // copy lies.
            if (!startDelete())
                finish(CommandErrorCode::CommunicationError);
        },
        [this](CommandErrorCode::T error) {
            result.keepFailed = true;
            // On keyboards that end each exchange with EXI the keep's receive left the series open;
            // nothing is deleted, so it is rejected.
            const data::KeyboardInfo *profile = data::KeyboardInfo::currentProfile();
            if (profile && profile->endsBulkWithExi())
                communicator.registerRejectCommand(categoryNumber, areaIndex);
            finish(error);
        });
    return true;
}

bool AreaDeleteSeries::startDelete()
{
    const auto wire = [this](AbstractCommand *command) {
        if (wiring)
            wiring(command);
        // The caller's wiring runs first, so its connections to finished come before onDeleted's
        // in Qt's call order.
        connect(command, qOverload<QVariant>(&AbstractCommand::finished), this, &AreaDeleteSeries::onDeleted);
    };
    // A null pointer means the communicator did not queue the delete.
    return !communicator.registerAreaDeleteCommand(categoryNumber, areaIndex, name, wire).isNull();
}

void AreaDeleteSeries::onDeleted(const QVariant &value)
{
    // A finished value that is not a delete result is treated as a cancel.
    if (!value.canConvert<AreaDeleteCommandResult>()) {
        finish(CommandErrorCode::Cancelled);
        return;
    }
    finish(value.value<AreaDeleteCommandResult>().error);
}

void AreaDeleteSeries::finish(CommandErrorCode::T error)
{
    result.error = error;
    done = true;
    emit finished();
}

}
