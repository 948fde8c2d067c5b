// One file on its way to the keyboard, for the window and the command line alike: a send to one
// area, or to every member area of a bank or set. A group holding data is asked about once, as a
// whole, before anything goes out; its members go out one after the other and the first failure
// stops the rest. With the communicator's History on, what an occupied area (or group) holds is
// received and kept there after the replace question and before anything is sent; when that keep
// fails, nothing is sent. On keyboards that end each send with EXI the series is closed with EBS, or with
// RJC after a failure. The outcome carries the bytes the keyboard took and the members that still
// hold data the file leaves empty (this program cannot clear them).
#pragma once

#include "comm/CommandErrorCode.h"
#include "comm/KeyboardCommunicator.h"
#include "file/SendPlan.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace qel::vkpr::etc {
class GenericChecker;
}

namespace qel::vkpr::comm {

class SendSeries : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(SendSeries)

public:
    struct Outcome
    {
        CommandErrorCode::T error = CommandErrorCode::NoError;
        int failedArea = -1;    // the area whose command failed
        bool declined = false;  // occupied, and the replace question was answered no: nothing sent
        qint64 bytes = 0;       // what the keyboard took
        QList<int> keptAreas;   // member areas the file leaves empty that still hold data
        bool keepFailed = false; // the replaced data could not be kept: nothing sent (error says why)
        QString historyPath;    // the file in History holding what was replaced
    };

    // `checker` answers the replace question (null: occupied areas are left alone).
    SendSeries(KeyboardCommunicator &communicator, int category, const file::SendPlan::FileSend &send,
               etc::GenericChecker *checker, QObject *parent = nullptr);

    // Connects the caller to every command of the series before it is queued.
    void setWiring(const KeyboardCommunicator::Wiring &wire) { wiring = wire; }
    // The progress title of every command of the series; by default the word Sending and the file's
    // name in double quotes.
    void setTitle(const QString &text) { title = text; }
    // A series that another one follows at once leaves the keyboard's EXI series open when it
    // succeeds, so that the whole run is ended once, by the last; a failure still rejects it.
    void setEndsKeyboardSeries(bool ends) { endsSeries = ends; }
    // Queues the first command; finished() follows once the last one has answered.
    void start();

    bool isFinished() const { return done; }
    const Outcome &outcome() const { return result; }
    const file::SendPlan::FileSend &fileSend() const { return send; }
    int category() const { return categoryNumber; }
    // Whether the keyboard now holds exactly what the file holds.
    bool succeeded() const { return done && result.error == CommandErrorCode::NoError && !result.declined
                                    && result.keptAreas.isEmpty(); }

signals:
    void finished();

private:
    BulkSendCommandInfo info(int area) const;
    KeyboardCommunicator::Wiring wiredTo(void (SendSeries::*slot)(const QVariant &));
    void sendNext();
    void onChecked(const QVariant &value);
    void keepThenSend();
    void onSent(const QVariant &value);
    void finish(CommandErrorCode::T error, int area = -1);

    KeyboardCommunicator &communicator;
    const int categoryNumber;
    const file::SendPlan::FileSend send;
    QPointer<etc::GenericChecker> checker;
    KeyboardCommunicator::Wiring wiring;
    QString title;
    bool endsSeries = true;
    int next = 0;            // the part to send next
    int lastSentArea = -1;   // the area whose send the keyboard took last
    QList<int> occupied;     // member areas holding data before the send
    bool askedAlready = false;  // the replace question was answered by the check before the sends
    Outcome result;
    bool done = false;
};

}
