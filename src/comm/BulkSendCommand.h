// Sends one area's data to the keyboard: checks, replace question, capacity, then SBS, HBS pieces, ESS, EBS.
#pragma once

#include "app/GenericChecker.h"
#include "comm/BulkDumpCommand.h"
#include "comm/BulkSendCommandInfo.h"

#include <QPointer>

namespace qel::vkpr::comm {

class BulkSendCommand : public BulkDumpCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(BulkSendCommand)

public:
    BulkSendCommand(midi::DeviceHandler *device, int category, int area, QIODevice *dataDevice,
                    QObject *parent = nullptr);

    void setReplaceChecker(etc::GenericChecker *checker) { replaceChecker = checker; }
    void setEndWithExi(bool exi) { endWithExi = exi; }
    void setPauseMs(int ms) { pauseMs = ms; }

public slots:
    // One keep-alive while the user is being asked something.
    void sendExi();

protected:
    bool isAborted() const override;
    void step() override;
    QVariant result() const override;

    virtual void begin();
    virtual void afterSendAck();
    virtual void afterBlockEndAck();
    virtual void sendNextPiece();
    virtual void startBlock();
    virtual void finishFailed();
    virtual void finishCompleted();
    virtual bool checkCapacity(const QByteArray &data);
    virtual bool isAreaOccupied();
    // True when the transfer is refused because the area is not what the user saw.
    virtual bool checkExpectedArea();
    virtual bool confirmReplace();
    // What confirmReplace() hands the checker: a BulkSendCommandResult marked as a question.
    virtual QVariant replaceQuestion() const;
    // After the closing message: the keyboard must hold exactly what was sent.
    virtual void verifyStored();

    bool repeatIsAmbiguous() const override;
    void sendExiNow() const;

    QPointer<etc::GenericChecker> replaceChecker;
    // The occupied flag checkExpectedArea() read; -1 when it did not look.
    int occupiedSeen = -1;
    int pauseMs = 0;
    bool endWithExi = false;
};

}
