// Before data on the keyboard is replaced or erased: the area (every member of a bank or set) is
// received and kept in the History folder as a user data file of its category. An empty area has
// nothing to keep. The caller goes on only when the keep succeeded.
#pragma once

#include "comm/CommandErrorCode.h"
#include "comm/KeyboardCommunicator.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace qel::vkpr::data {
class DataCategory;
}

namespace qel::vkpr::comm {

class AreaKeeper : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(AreaKeeper)

public:
    struct Outcome
    {
        // The receive's error; FileFormatError when the data makes no valid file, FileWriteError
        // when the file could not be written.
        CommandErrorCode::T error = CommandErrorCode::NoError;
        QString path;  // the kept file; empty when the area held nothing
    };

    // `category` and `area` as the command that will change the area has them: for a bank or set
    // the member category's number with `group` set, and any member's area index.
    AreaKeeper(KeyboardCommunicator &communicator, int category, int area, bool group, QObject *parent = nullptr);

    void setWiring(const KeyboardCommunicator::Wiring &wire) { wiring = wire; }
    // Queues the first receive; finished() follows once the file is written or the keep failed.
    void start();
    // start(), and at its end `kept` with the file's path (empty when the area held nothing) or
    // `failed` with the error, on this object's thread; the keeper deletes itself afterwards.
    void start(const std::function<void(const QString &path)> &kept,
               const std::function<void(CommandErrorCode::T error)> &failed);

    bool isFinished() const { return done; }
    const Outcome &outcome() const { return result; }
    // The data category the file is written as (the group category for a bank or set).
    const data::DataCategory *fileCategory() const { return category; }
    // The area as the user knows it: "Rhythm Area 3", "Registration Bank 2".
    QString areaTitle() const;
    static QString areaTitle(int category, int area, bool group);

signals:
    void finished();

private:
    void receiveNext();
    void onReceived(const QVariant &value);
    void finish(CommandErrorCode::T error);

    KeyboardCommunicator &communicator;
    const data::DataCategory *category = nullptr;
    bool group = false;
    int areaNumber = 0;
    int firstArea = 0;
    int nextArea = 0;
    int lastArea = -1;
    QByteArray received;
    bool anyData = false;
    QString dataName;
    KeyboardCommunicator::Wiring wiring;
    Outcome result;
    bool done = false;
};

}
