// Drives a simulated keyboard directly with the computer's messages, built here byte by byte.
#pragma once

#include "Keyboard.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

namespace simtest {

using qel::vkpr::sim::Keyboard;

struct Reply
{
    QByteArray bytes;
    int delayMs;
};

class Harness
{
public:
    explicit Harness(const QString &model = QStringLiteral("Ferro-A1"));

    Keyboard &kb() { return *keyboard; }
    // Hands one message to the keyboard; returns the replies it caused.
    QList<QByteArray> send(const QByteArray &msg);
    QList<Reply> lastReplies() const { return replies; }

    // Selection writes as the computer makes them: 167, 166, 168.
    void select(int category, int area, int mode = 1);
    // One value of a system parameter, or -1 when the keyboard did not answer.
    qint64 read(int id);
    QString readName();

    // The computer's side of one block: pieces each acknowledged, then ESS; false at the first refusal.
    bool sendBlock(int category, int kind, int area, const QByteArray &data);
    // HBR, then every HBS acknowledged until ESS; false when anything else arrives.
    bool receiveBlock(int category, int kind, int area, QByteArray &data);

private:
    std::unique_ptr<Keyboard> keyboard;
    QList<Reply> replies;
};

// Message builders, written from the wire format rather than with the simulator's own codec.
QByteArray frame(int type, const QByteArray &body = {});
QByteArray v14(int value);
QByteArray v32(quint32 value);
QByteArray ipr(int category, int kind, int area, int id, int offset, int count);
QByteArray ipsRaw(int category, int kind, int area, int id, int offset, int count, const QByteArray &values);
QByteArray sys(int id, quint32 value, int bits);
QByteArray scm(int type, int category, int kind, int area);
QByteArray sbs(int mode);
QByteArray err(int code);
QByteArray exi();
QByteArray hbs(int category, int kind, int area, const QByteArray &piece);
// Unpacks an HBS the keyboard sent; false when its length or CRC is wrong.
bool readHbs(const QByteArray &msg, QByteArray &piece);
quint32 crc32(const QByteArray &bytes);
// Values of an IPS reply to a request for `count` values of `bits` bits.
QList<quint32> values(const QByteArray &ips, int bits);
QByteArray pattern(int size, int seed);

enum Type { IPR = 0, IPS = 1, HBR = 4, HBS = 5, SBS = 8, EXI = 9, ACK = 10, RJC = 11, ESS = 13, EBS = 14, ERR = 15 };

}
