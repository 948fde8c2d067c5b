// Device doubles on the virtual bus: a port pair that records what the program sends and answers it.
#pragma once

#include "midi/backend/VirtualPortPair.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace qel::vkpr::midi {

class VirtualPeer
{
public:
    // Returns the messages to send back for one message from the program.
    using Responder = std::function<QList<QByteArray>(const QByteArray &)>;

    // Adds the pair to VirtualBus::instance(); it is removed when the peer goes.
    static std::shared_ptr<VirtualPeer> create(const QString &name, bool unmapped, Responder responder,
                                               int replyDelayMs = 0);
    // Answers nothing.
    static std::shared_ptr<VirtualPeer> silent(const QString &name, bool unmapped = true);
    // Returns every message unchanged.
    static std::shared_ptr<VirtualPeer> echo(const QString &name, bool unmapped = true);
    // Answers every message with `reply` (by default a well-framed acknowledgement, which is no parameter reply).
    static std::shared_ptr<VirtualPeer> garbage(const QString &name, bool unmapped = true,
                                                const QByteArray &reply = QByteArray());
    // A software synthesizer: not a keyboard candidate, answers nothing.
    static std::shared_ptr<VirtualPeer> synth(const QString &name);
    // Answers every parameter request with a one-value parameter reply, like the keyboard does.
    static std::shared_ptr<VirtualPeer> keyboard(const QString &name, int replyDelayMs = 0);

    // The reply a keyboard gives to the parameter request `request` (one value, 1).
    static QByteArray parameterReply(const QByteArray &request);

    QString name() const { return pair->name(); }
    std::shared_ptr<VirtualPortPair> portPair() const { return pair; }
    QList<QByteArray> received() const;
    int receivedCount() const;
    // True when at least `count` messages arrived from the program within timeoutMs.
    bool waitForReceived(int count, int timeoutMs) const;

private:
    VirtualPeer() = default;
    void onHostMessage(const QByteArray &message);

    std::shared_ptr<VirtualPortPair> pair;
    Responder responder;
    int replyDelayMs = 0;
    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    QList<QByteArray> messages;
};

}
