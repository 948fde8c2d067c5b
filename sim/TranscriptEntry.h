// One line of the simulated keyboard's record of every message both ways.
#pragma once

#include <QByteArray>
#include <QString>

namespace qel::vkpr::sim {

enum class Direction { In, Out };  // In: computer to keyboard

struct TranscriptEntry
{
    Direction direction = Direction::In;
    qint64 ms = 0;       // since the keyboard was created; for Out, when it reaches the wire
    QByteArray bytes;    // as it travelled (after any injected corruption)
    int type = -1;       // byte 5, -1 when the message is too short
    QString fault;       // empty, or what the fault plan did: dropped, corrupted, duplicate, delayed, ignored

    bool delivered() const { return fault != QLatin1String("dropped") && fault != QLatin1String("ignored"); }
    // "in:IPR", "out:ACK"; with "!fault" appended when the plan touched it.
    QString summary() const;
};

}
