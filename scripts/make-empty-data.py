#!/usr/bin/env python3
"""Writes the empty-area templates into src/resources/empty_data (stdlib only).

They are what an area holds when nothing was stored in it; the program sends them when it must
create data of a category from nothing. All integers little-endian.

empty_ac7.dat (116 bytes, rhythm): a rhythm image of the kind a rhythm file carries whole:
   0  "AC07"                      4   the rhythm tag
   4  total size = 116            4   (the rhythm reader checks this against the size)
   8  name, 12 spaces            12
  20  tempo 120, beats 4, beat unit 4, part count 12                     4
  24  reserved, zero              8
  32  offset of each part's event list from the start, 12 x uint16      24
  56  12 part event lists, 5 bytes each: uint16 length 3, then delta 0 and the
      two-byte end-of-track element (0x80 0x01)                          60

empty_mps.dat (43 bytes, music preset):
   0  "MPSF"                      4
   4  length of the rest = 35     4
   8  name "No Title" + spaces   12
  20  tempo 120 (uint16), beats 4, beat unit 4, style 0, variation 0     6
  26  chord part: root 0, type 0, part count 0, reserved                 4
  30  volume 100, pan 64, reverb 40, chorus 0, transpose 0 (signed), 8 reserved zero bytes  13

empty_cms.dat (817 bytes, sequencer song):
   0  "CMSF"                      4
   4  length of the rest = 809    4
   8  tempo 120 (uint16), beats 4, beat unit 4, track count 16, 3 reserved   8
  16  name "SONG" then the area digit at byte 20 (set per area by the program), 7 spaces  12
  28  reserved 0, reserved 0, format mode at byte 30 (0 here; per model), reserved 0, 0   5
  33  16 tracks of 49 bytes: "TRAK", uint32 length 41, then 23 bytes of part settings
      (part number, volume 100, pan 64, reverb 40, chorus 0, zeros) and the element stream
      00 81 01 + "No Name" padded to 12 (track name) + 00 80 01 (end of track)
"""
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), '..', 'src', 'resources', 'empty_data')


def rhythm():
    parts = 12
    header = b'AC07' + struct.pack('<I', 116) + b' ' * 12 + bytes([120, 4, 4, parts]) + bytes(8)
    events = struct.pack('<H', 3) + bytes([0x00, 0x80, 0x01])
    first = len(header) + 2 * parts
    table = b''.join(struct.pack('<H', first + i * len(events)) for i in range(parts))
    data = header + table + events * parts
    assert len(data) == 116
    return data


def music_preset():
    body = b'No Title    ' + struct.pack('<H', 120) + bytes([4, 4, 0, 0]) + bytes(4)
    body += bytes([100, 64, 40, 0, 0]) + bytes(8)
    data = b'MPSF' + struct.pack('<I', len(body)) + body
    assert len(data) == 43
    return data


def sequencer():
    head = struct.pack('<H', 120) + bytes([4, 4, 16, 0, 0, 0])
    name = b'SONG1' + b' ' * 7
    head += name + bytes(5)
    tracks = b''
    for part in range(1, 17):
        settings = bytes([part, 100, 64, 40, 0]) + bytes(18)
        stream = bytes([0x00, 0x81, 0x01]) + b'No Name'.ljust(12) + bytes([0x00, 0x80, 0x01])
        chunk = settings + stream
        tracks += b'TRAK' + struct.pack('<I', len(chunk)) + chunk
    body = head + tracks
    data = b'CMSF' + struct.pack('<I', len(body)) + body
    assert len(data) == 817 and data[20:21] == b'1' and data[30] == 0
    return data


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, data in (('empty_ac7.dat', rhythm()), ('empty_mps.dat', music_preset()), ('empty_cms.dat', sequencer())):
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
