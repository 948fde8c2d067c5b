// Receives the answer of a blocking request on the communication thread and flags it for the waiting caller.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <atomic>

namespace qel::vkpr::comm {

class KeyboardCommunicator;

class KeyboardCommunicatorSupporter : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(KeyboardCommunicatorSupporter)

public:
    explicit KeyboardCommunicatorSupporter(KeyboardCommunicator *communicator);

    bool isAnswered() const { return answered; }
    void clearAnswered() { answered = false; }
    // Read only after isAnswered(): the slots write them on another thread before setting the flag.
    QString stringAnswer() const { return stringResult; }
    QString identifierAnswer() const { return identifierResult; }
    QList<unsigned> listAnswer() const { return listResult; }

public slots:
    void stringSlot(QString s);
    void identifierForVaultKeeperStringSlot(QString s);
    void IntListSlot(QVariant v);

private:
    KeyboardCommunicator *communicator;
    std::atomic<bool> answered{false};
    QString stringResult;
    QString identifierResult;
    QList<unsigned> listResult;
};

}
