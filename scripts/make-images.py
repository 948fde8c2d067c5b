#!/usr/bin/env python3
"""Draws the program's own PNG images into src/resources/images (stdlib only): keyboard
pictures (small and large) and the 24- and 16-pixel icon of every data category."""
import os, struct, zlib

OUT = os.path.join(os.path.dirname(__file__), '..', 'src', 'resources', 'images')


def png(path, w, h, pixel):
    rows = b''.join(b'\x00' + b''.join(bytes(pixel(x, y)) for x in range(w)) for y in range(h))
    def chunk(kind, data):
        c = struct.pack('>I', len(data)) + kind + data
        return c + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(data)


def keyboard(x, y, w=96, h=32):
    if y < 4 or y >= h - 2 or x < 2 or x >= w - 2:
        return (50, 50, 55, 255)
    if y < 10:
        return (90, 90, 100, 255) if not (40 < x < 56 and 5 < y < 9) else (120, 200, 140, 255)
    white = 8
    if (x - 2) % white == 0:
        return (40, 40, 40, 255)
    k = ((x - 2) // white) % 7
    if y < 22 and k not in (2, 6) and (x - 2) % white >= white - 3:
        return (20, 20, 20, 255)
    if y < 22 and k not in (0, 3) and (x - 2) % white <= 2:
        return (20, 20, 20, 255)
    return (245, 245, 240, 255)


# Category icons: each glyph is a predicate on unit coordinates (u, v in 0..1, v downwards),
# sampled 4x4 per pixel so the 16-pixel versions keep soft edges.
def _rect(u, v, x0, y0, x1, y1):
    return x0 <= u <= x1 and y0 <= v <= y1


def _ellipse(u, v, cx, cy, rx, ry):
    return ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1


def _segment(u, v, x0, y0, x1, y1, w):
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy)))
    return (u - x0 - t * dx) ** 2 + (v - y0 - t * dy) ** 2 <= w * w


def _polygon(u, v, pts):
    inside = False
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        if (y0 > v) != (y1 > v) and u < x0 + (v - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def _note(u, v, x, y):
    return _ellipse(u, v, x, y, 0.15, 0.11) or _rect(u, v, x + 0.09, y - 0.6, x + 0.15, y)


def tone(u, v):      # a single eighth note
    return _note(u, v, 0.38, 0.78) or _segment(u, v, 0.51, 0.2, 0.78, 0.45, 0.05)


def phrase(u, v):    # two beamed notes
    return (_note(u, v, 0.25, 0.8) or _note(u, v, 0.68, 0.72)
            or _polygon(u, v, [(0.34, 0.18), (0.83, 0.1), (0.83, 0.22), (0.34, 0.3)]))


def song(u, v):      # a disc
    r = ((u - 0.5) ** 2 + (v - 0.5) ** 2) ** 0.5
    return 0.12 <= r <= 0.46 and not 0.2 <= r <= 0.24


def rhythm(u, v):    # a drum with crossed sticks
    body = _rect(u, v, 0.12, 0.5, 0.88, 0.85) or _ellipse(u, v, 0.5, 0.85, 0.38, 0.1)
    top = _ellipse(u, v, 0.5, 0.5, 0.38, 0.12)
    return body or top or _segment(u, v, 0.15, 0.08, 0.55, 0.42, 0.045) or _segment(u, v, 0.85, 0.08, 0.45, 0.42, 0.045)


def drawbar(u, v):   # organ drawbars pulled out to different lengths
    tops = [0.55, 0.25, 0.4, 0.1, 0.65]
    return any(_rect(u, v, 0.08 + i * 0.18, tops[i], 0.2 + i * 0.18, 0.92) for i in range(5))


def scale(u, v):     # rising steps
    return any(_rect(u, v, 0.08 + i * 0.21, 0.8 - i * 0.2, 0.92, 0.92) for i in range(4))


def dsp(u, v):       # a wave
    import math
    return abs(v - (0.5 - 0.3 * math.sin(2 * math.pi * (u - 0.08) / 0.84))) < 0.09 and 0.05 <= u <= 0.95


def all_(u, v):      # every category: four tiles
    return any(_rect(u, v, x, y, x + 0.36, y + 0.36) for x in (0.1, 0.54) for y in (0.1, 0.54))


def seq(u, v):       # piano roll: notes on a grid
    grid = (_rect(u, v, 0.05, 0.05, 0.95, 0.95) and not _rect(u, v, 0.12, 0.12, 0.88, 0.88))
    notes = [(0.15, 0.2, 0.45), (0.4, 0.42, 0.8), (0.2, 0.64, 0.55), (0.6, 0.2, 0.85)]
    return grid or any(_rect(u, v, x0, y, x1, y + 0.12) for x0, y, x1 in notes)


def mps(u, v):       # a star: a preset ready to play
    import math
    pts = []
    for i in range(10):
        r = 0.46 if i % 2 == 0 else 0.19
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((0.5 + r * math.cos(a), 0.53 + r * math.sin(a)))
    return _polygon(u, v, pts)


def registration(u, v):  # a memory disk: stored panel settings
    outline = _polygon(u, v, [(0.08, 0.08), (0.76, 0.08), (0.92, 0.24), (0.92, 0.92), (0.08, 0.92)])
    shutter = _rect(u, v, 0.26, 0.08, 0.66, 0.34) and not _rect(u, v, 0.5, 0.13, 0.6, 0.3)
    label = _rect(u, v, 0.2, 0.52, 0.8, 0.86)
    return outline and not shutter and not label or _rect(u, v, 0.28, 0.62, 0.72, 0.66) or _rect(u, v, 0.28, 0.74, 0.72, 0.78)


CATEGORY_ICONS = {
    'tone': (tone, (40, 110, 200)),
    'drawbar': (drawbar, (150, 90, 40)),
    'scale': (scale, (60, 150, 90)),
    'dsp': (dsp, (120, 60, 180)),
    'rhythm': (rhythm, (200, 80, 40)),
    'all': (all_, (70, 80, 100)),
    'seq': (seq, (30, 140, 150)),
    'phrase': (phrase, (190, 60, 130)),
    'song': (song, (40, 70, 160)),
    'mps': (mps, (220, 160, 20)),
    'registration': (registration, (90, 100, 120)),
}


def icon_pixel(shape, colour, n):
    def pixel(x, y):
        hits = sum(shape((x + (i + 0.5) / 4) / n, (y + (j + 0.5) / 4) / n) for i in range(4) for j in range(4))
        return colour + (hits * 255 // 16,)
    return pixel


if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, 'keyboard.png'), 96, 32, keyboard)
    png(os.path.join(OUT, 'kbdbig.png'), 288, 96, lambda x, y: keyboard(x // 3, y // 3))
    # The earlier 76-key family: a wider keyboard.
    png(os.path.join(OUT, 'keyboard074high.png'), 120, 32, lambda x, y: keyboard(x, y, w=120))
    png(os.path.join(OUT, 'kbdbig074high.png'), 360, 96, lambda x, y: keyboard(x // 3, y // 3, w=120))
    for stem, (shape, colour) in CATEGORY_ICONS.items():
        for n in (24, 16):
            png(os.path.join(OUT, '%s%d.png' % (stem, n)), n, n, icon_pixel(shape, colour, n))
