// Keep, then delete.
#include "comm/AreaDeleteSeries.h"

#include "comm/AreaDeleteCommandResult.h"
#include "comm/AreaKeeper.h"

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
    if (!KeyboardCommunicator::canDelete(categoryNumber))
        return false;
    if (!communicator.history().isOn())
        return startDelete();
    auto *keeper = new AreaKeeper(communicator, categoryNumber, areaIndex, false, this);
    keeper->setWiring(wiring);
    connect(keeper, &AreaKeeper::finished, this, &AreaDeleteSeries::onKept);
    keeper->start();
    return true;
}

void AreaDeleteSeries::onKept()
{
    auto *keeper = qobject_cast<AreaKeeper *>(sender());
    if (!keeper)
        return;
    keeper->deleteLater();
    const AreaKeeper::Outcome kept = keeper->outcome();
    if (kept.error != CommandErrorCode::NoError) {
        result.keepFailed = true;
        finish(kept.error);
        return;
    }
    result.historyPath = kept.path;
    if (!startDelete())
        finish(CommandErrorCode::CommunicationError);
}

bool AreaDeleteSeries::startDelete()
{
    const auto wire = [this](AbstractCommand *command) {
        if (wiring)
            wiring(command);
        connect(command, qOverload<QVariant>(&AbstractCommand::finished), this, &AreaDeleteSeries::onDeleted);
    };
    return !communicator.registerAreaDeleteCommand(categoryNumber, areaIndex, name, wire).isNull();
}

void AreaDeleteSeries::onDeleted(const QVariant &value)
{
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
