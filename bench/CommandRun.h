// Runs one registered command to its end on the caller's event loop; shared by the transfer benchmarks.
#pragma once

#include "comm/AbstractCommand.h"
#include "comm/KeyboardCommunicator.h"

#include <QEventLoop>
#include <QVariant>

#include <functional>

namespace benchsupport {

// `registration` queues the command with the wiring it is given; returns the command's result.
inline QVariant runToEnd(const std::function<void(const qel::vkpr::comm::KeyboardCommunicator::Wiring &)> &registration)
{
    using qel::vkpr::comm::AbstractCommand;
    QVariant result;
    QObject context;
    QEventLoop loop;
    registration([&](AbstractCommand *command) {
        QObject::connect(command, qOverload<QVariant>(&AbstractCommand::finished), &context, [&](const QVariant &r) {
            result = r;
            loop.quit();
        });
    });
    loop.exec();
    return result;
}

}
