// One area deleted, for the window and the command line alike. With the communicator's History on,
// what the area holds is received and kept there first; when that keep fails, nothing is deleted.
#pragma once

#include "comm/CommandErrorCode.h"
#include "comm/KeyboardCommunicator.h"

#include <QObject>
#include <QString>

namespace qel::vkpr::comm {

class AreaDeleteSeries : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(AreaDeleteSeries)

public:
    struct Outcome
    {
        CommandErrorCode::T error = CommandErrorCode::NoError;
        bool keepFailed = false;  // nothing deleted: the data could not be kept (error says why)
        QString historyPath;      // the file in History holding what was deleted
    };

    // `name` is the delete command's title.
    AreaDeleteSeries(KeyboardCommunicator &communicator, int category, int area, const QString &name,
                     QObject *parent = nullptr);

    // Connects the caller to every command of the series before it is queued.
    void setWiring(const KeyboardCommunicator::Wiring &wire) { wiring = wire; }
    // False (nothing queued, finished() never comes) when the area cannot be deleted on this keyboard.
    bool start();

    bool isFinished() const { return done; }
    const Outcome &outcome() const { return result; }
    int category() const { return categoryNumber; }
    int area() const { return areaIndex; }

signals:
    void finished();

private:
    bool startDelete();
    void onDeleted(const QVariant &value);
    void finish(CommandErrorCode::T error);

    KeyboardCommunicator &communicator;
    const int categoryNumber;
    const int areaIndex;
    const QString name;
    KeyboardCommunicator::Wiring wiring;
    Outcome result;
    bool done = false;
};

}
