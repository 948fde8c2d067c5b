/*
 * Builds device doubles on the shared bus: each peer owns a port pair whose device-side callback
 * reaches the peer through a weak pointer. On the delivery thread, onHostMessage records the
 * program's message, wakes waitForReceived, and sends whatever the responder returns back through
 * the pair after replyDelayMs. The factories differ only in responder, unmapped flag and delay.
 */
#include "midi/backend/VirtualPeer.h"

#include "midi/backend/VirtualBus.h"

#include <chrono>

namespace qel::vkpr::midi {

std::shared_ptr<VirtualPeer> VirtualPeer::create(const QString &name, bool unmapped, Responder responder,
                                                 int replyDelayMs)
{
    std::shared_ptr<VirtualPeer> peer(new VirtualPeer);
    peer->responder = std::move(responder);
    peer->replyDelayMs = replyDelayMs;
    // The bus must not keep the peer alive, or the pair would never be removed.
    const std::weak_ptr<VirtualPeer> weak = peer;
    auto pair = VirtualBus::instance().addPortPair(name, unmapped, [weak](const QByteArray &message) {
        if (const auto self = weak.lock())
            self->onHostMessage(message);
    });
    // The bus thread may already call onHostMessage, which reads pair under this mutex; messages
    // arriving before this point are recorded but not answered.
    std::lock_guard<std::mutex> lock(peer->mutex);
    peer->pair = std::move(pair);
    return peer;
}

std::shared_ptr<VirtualPeer> VirtualPeer::silent(const QString &name, bool unmapped)
{
    return create(name, unmapped, nullptr);
}

std::shared_ptr<VirtualPeer> VirtualPeer::echo(const QString &name, bool unmapped)
{
    return create(name, unmapped, [](const QByteArray &message) { return QList<QByteArray>{message}; });
}

std::shared_ptr<VirtualPeer> VirtualPeer::garbage(const QString &name, bool unmapped, const QByteArray &reply)
{
    static const QByteArray acknowledgement = QByteArray::fromHex("f07d19017f0a00030000f7");
    // An empty reply selects the built-in acknowledgement.
    const QByteArray answer = reply.isEmpty() ? acknowledgement : reply;
    return create(name, unmapped, [answer](const QByteArray &) { return QList<QByteArray>{answer}; });
}

std::shared_ptr<VirtualPeer> VirtualPeer::synth(const QString &name)
{
    return create(name, false, nullptr);
}

std::shared_ptr<VirtualPeer> VirtualPeer::keyboard(const QString &name, int replyDelayMs)
{
    return create(
        name, true,
        [](const QByteArray &message) {
            const QByteArray reply = parameterReply(message);
            // Messages that are not parameter requests get no answer.
            return reply.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{reply};
        },
        replyDelayMs);
}

QByteArray VirtualPeer::parameterReply(const QByteArray &request)
{
    // A request is the 6-byte frame head, an 18-byte parameter header and F7; type 0 asks, type 1 answers.
    if (request.size() != 25 || request.at(5) != 0x00 || quint8(request.at(24)) != 0xF7)
        return QByteArray();
    // Keeps the first 24 bytes, sets type byte 5 to 1, then appends value 1 and F7, so a 25-byte
    // request gives a 26-byte reply.
    QByteArray reply = request.left(24);
    reply[5] = 0x01;
    reply.append(char(0x01));
    reply.append(char(0xF7));
    return reply;
}

void VirtualPeer::onHostMessage(const QByteArray &message)
{
    std::shared_ptr<VirtualPortPair> target;
    {
        std::lock_guard<std::mutex> lock(mutex);
        messages.append(message);
        // Copied under the lock; the responder and sendToHost run outside it, so readers of
        // received are not held up.
        target = pair;
    }
    arrived.notify_all();
    if (!responder || !target)
        return;
    for (const QByteArray &reply : responder(message))
        target->sendToHost(reply, replyDelayMs);
}

QList<QByteArray> VirtualPeer::received() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return messages;
}

int VirtualPeer::receivedCount() const
{
    std::lock_guard<std::mutex> lock(mutex);
    return messages.size();
}

bool VirtualPeer::waitForReceived(int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(mutex);
    // Returns true at once when count messages are already there, and false on timeout.
    return arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return messages.size() >= count; });
}

}
