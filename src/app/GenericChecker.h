// The yes/no decision a command asks before it overwrites data on the keyboard.
#pragma once

#include <QObject>
#include <QVariant>

namespace qel::vkpr::etc {

class GenericChecker : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(GenericChecker)

public:
    explicit GenericChecker(QObject *parent = nullptr) : QObject(parent) {}

    // Called on the asking (worker) thread with a description of the data about to be written;
    // may block until the user has answered.
    virtual bool confirm(const QVariant &value) = 0;

signals:
    // Emitted on the asking thread while an answer is awaited, so the asker can keep the
    // keyboard's exchange alive.
    void waitRequired();
};

}
