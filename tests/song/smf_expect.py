#!/usr/bin/python3
"""Independent reading of Standard MIDI Files with mido: prints, as JSON, what a conversion into the
keyboard's song must show for each file: note-on counts per MIDI channel, tempo and time signature
events with their times in 96 ticks per quarter, or the reason the file is refused."""
import json
import struct
import sys

import mido

MAX_TRACKS = 18
BUFFER_SIZE = 0x50000


def expect(path):
    with open(path, 'rb') as f:
        raw = f.read()
    if len(raw) > BUFFER_SIZE:
        return {'status': 'refused', 'reason': 'too large'}
    if raw[:4] != b'MThd' or len(raw) < 14:
        return {'status': 'refused', 'reason': 'no MThd'}
    fmt, ntracks, division = struct.unpack('>HHH', raw[8:14])
    if fmt == 2:
        return {'status': 'refused', 'reason': 'format 2'}
    if division == 0 or division & 0x8000:
        return {'status': 'refused', 'reason': 'no ticks per quarter'}
    try:
        mid = mido.MidiFile(path)
    except Exception as e:  # mido refuses it: the conversion must refuse it too
        return {'status': 'refused', 'reason': 'mido: %s' % e}

    notes = [0] * 16
    tempos = []
    timesigs = []
    for track in mid.tracks[:min(ntracks, MAX_TRACKS)]:
        ticks = 0
        for msg in track:
            ticks += msg.time
            when = ticks * 96 // division
            if msg.type == 'end_of_track':
                break
            if msg.type == 'note_on' and msg.velocity > 0:
                notes[msg.channel] += 1
            elif msg.type == 'set_tempo' and msg.tempo > 0:
                tempos.append([when, min(60000000 // msg.tempo, 511)])
            elif msg.type == 'time_signature':
                # mido stores the denominator as a power of two already
                exponent = min(msg.denominator.bit_length() - 1, 7)
                timesigs.append([when, 1 << exponent, msg.numerator])
    tempos.sort(key=lambda x: x[0])
    timesigs.sort(key=lambda x: x[0])
    return {'status': 'ok', 'notes': notes, 'tempos': tempos, 'timesigs': timesigs}


def main():
    out = {}
    for path in sys.argv[1:]:
        out[path] = expect(path)
    json.dump(out, sys.stdout, indent=1)
    sys.stdout.write('\n')


if __name__ == '__main__':
    main()
