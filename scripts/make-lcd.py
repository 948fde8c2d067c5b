#!/usr/bin/env python3
"""Draws the keyboard display images into src/resources/lcd (stdlib only).

Layout of every image (280 bytes): a 112 x 20 pixel monochrome bitmap, row by row from the top,
14 bytes per row, the most significant bit of a byte the leftmost pixel, 1 = dark pixel.
The delete image goes out as its first 270 bytes only, so the last row of every image is left blank.

Images: "loading", "saving", "deleting" (a word and "PLEASE WAIT"), and the backup/restore
progress pictures "all_save_<p>" and "all_load_<p>" for p = 0..70, whose bar is p/70 full.
"""
import os

OUT = os.path.join(os.path.dirname(__file__), '..', 'src', 'resources', 'lcd')
WIDTH, HEIGHT = 112, 20
SIZE = WIDTH * HEIGHT // 8  # 280

# 5 x 7 glyphs, one string of five columns' worth per row ('#' = dark).
FONT = {
    'A': [' ### ', '#   #', '#   #', '#####', '#   #', '#   #', '#   #'],
    'B': ['#### ', '#   #', '#   #', '#### ', '#   #', '#   #', '#### '],
    'D': ['#### ', '#   #', '#   #', '#   #', '#   #', '#   #', '#### '],
    'E': ['#####', '#    ', '#    ', '#### ', '#    ', '#    ', '#####'],
    'G': [' ####', '#    ', '#    ', '#  ##', '#   #', '#   #', ' ####'],
    'I': [' ### ', '  #  ', '  #  ', '  #  ', '  #  ', '  #  ', ' ### '],
    'L': ['#    ', '#    ', '#    ', '#    ', '#    ', '#    ', '#####'],
    'N': ['#   #', '##  #', '# # #', '#  ##', '#   #', '#   #', '#   #'],
    'O': [' ### ', '#   #', '#   #', '#   #', '#   #', '#   #', ' ### '],
    'P': ['#### ', '#   #', '#   #', '#### ', '#    ', '#    ', '#    '],
    'S': [' ####', '#    ', '#    ', ' ### ', '    #', '    #', '#### '],
    'T': ['#####', '  #  ', '  #  ', '  #  ', '  #  ', '  #  ', '  #  '],
    'V': ['#   #', '#   #', '#   #', '#   #', '#   #', ' # # ', '  #  '],
    'W': ['#   #', '#   #', '#   #', '# # #', '# # #', '## ##', '#   #'],
    '0': [' ### ', '#   #', '#  ##', '# # #', '##  #', '#   #', ' ### '],
    '1': ['  #  ', ' ##  ', '  #  ', '  #  ', '  #  ', '  #  ', ' ### '],
    '2': [' ### ', '#   #', '    #', '   # ', '  #  ', ' #   ', '#####'],
    '3': ['#####', '   # ', '  #  ', '   # ', '    #', '#   #', ' ### '],
    '4': ['   # ', '  ## ', ' # # ', '#  # ', '#####', '   # ', '   # '],
    '5': ['#####', '#    ', '#### ', '    #', '    #', '#   #', ' ### '],
    '6': ['  ## ', ' #   ', '#    ', '#### ', '#   #', '#   #', ' ### '],
    '7': ['#####', '    #', '   # ', '  #  ', ' #   ', ' #   ', ' #   '],
    '8': [' ### ', '#   #', '#   #', ' ### ', '#   #', '#   #', ' ### '],
    '9': [' ### ', '#   #', '#   #', ' ####', '    #', '   # ', ' ##  '],
    '%': ['##   ', '##  #', '   # ', '  #  ', ' #   ', '#  ##', '   ##'],
    ' ': ['     '] * 7,
}


class Bitmap:
    def __init__(self):
        self.px = [[0] * WIDTH for _ in range(HEIGHT)]

    def set(self, x, y):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.px[y][x] = 1

    def text(self, x, y, s):
        for ch in s:
            for row, line in enumerate(FONT[ch]):
                for col, c in enumerate(line):
                    if c == '#':
                        self.set(x + col, y + row)
            x += 6

    def centred(self, y, s):
        self.text((WIDTH - (6 * len(s) - 1)) // 2, y, s)

    def box(self, x0, y0, x1, y1, filled=False):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if filled or y in (y0, y1) or x in (x0, x1):
                    self.set(x, y)

    def bytes(self):
        out = bytearray()
        for row in self.px:
            for b in range(0, WIDTH, 8):
                out.append(sum(bit << (7 - i) for i, bit in enumerate(row[b:b + 8])))
        assert len(out) == SIZE
        return bytes(out)


def busy(word):
    bm = Bitmap()
    bm.centred(1, word)
    bm.centred(11, 'PLEASE WAIT')
    return bm.bytes()


def progress(word, step):
    bm = Bitmap()
    percent = '%d%%' % ((step * 100 + 35) // 70)
    bm.text(2, 1, word)
    bm.text(WIDTH - 2 - (6 * len(percent) - 1), 1, percent)
    bm.box(2, 10, WIDTH - 3, 18)
    inner = WIDTH - 3 - 2 - 3  # pixels between the frame and a one-pixel gap on each side
    fill = (inner * step + 35) // 70
    if fill:
        bm.box(4, 12, 3 + fill, 16, filled=True)
    return bm.bytes()


def main():
    os.makedirs(OUT, exist_ok=True)
    images = {'loading.lcd': busy('LOADING'), 'saving.lcd': busy('SAVING'), 'deleting.lcd': busy('DELETING')}
    for step in range(71):
        images['all_save_%d.lcd' % step] = progress('SAVING ALL', step)
        images['all_load_%d.lcd' % step] = progress('LOADING ALL', step)
    for name, data in images.items():
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
