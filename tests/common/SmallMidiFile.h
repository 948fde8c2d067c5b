// A Standard MIDI File small enough to write inline: the input of the song conversion tests.
#pragma once

#include <QByteArray>

namespace testsupport {

// Format 0, one track, 96 ticks per quarter: one middle C of a quarter note.
inline QByteArray smallMidiFile()
{
    const QByteArray track = QByteArray::fromHex("00903C64" "6080 3C00" "00FF2F00");
    QByteArray smf = QByteArray::fromHex("4D546864 00000006 0000 0001 0060 4D54726B");
    const quint32 n = quint32(track.size());
    smf += char(n >> 24);
    smf += char(n >> 16);
    smf += char(n >> 8);
    smf += char(n);
    return smf + track;
}

}
