// Finds the keyboard's ports again and asks it for its model name and identifier, on the communication
// thread, so that the window keeps running meanwhile.
#pragma once

#include "comm/AbstractCommand.h"

#include <QString>

#include <atomic>

namespace qel::vkpr::comm {

class KeyboardSearchCommand : public AbstractCommand
{
    Q_OBJECT
    Q_DISABLE_COPY(KeyboardSearchCommand)

public:
    explicit KeyboardSearchCommand(midi::DeviceHandler *device, QObject *parent = nullptr);

public slots:
    // Also ends a search in progress at once; the command then reports nothing found.
    void cancel() override;

signals:
    // Emitted once at the end of the run, on the communication thread; empty texts when not found.
    void searched(bool found, const QString &modelName, const QString &identifier);

protected:
    void step() override;
    void onEnd() override;
    QVariant result() const override { return found; }
    bool clearsInputAtStart() const override { return false; }

private:
    std::atomic<bool> stopSearch{false};
    bool found = false;
    QString modelName;
    QString identifier;
};

}
