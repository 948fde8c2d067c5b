#!/usr/bin/env python3
"""Draws the application icon (stdlib only): one list of shapes written as SVG and rasterised into
the hicolor PNG sizes under dist/icons, and into the window's own src/resources/images/appicon.png.
A vault door with a brass dial above a keyboard."""
import math, os, struct, zlib

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
ICON = 'org.orven.VaultKeeperFerro'
SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
UNIT = 256  # the drawing's coordinate space

STEEL_DARK = '#262b35'
STEEL = '#48546a'
DOOR = '#5f7190'
BRASS = '#d4aa48'
BRASS_DARK = '#8c6b20'
IVORY = '#f6f4ec'
EBONY = '#1b1b1f'


def shapes():
    """Painter's order: ('circle', cx, cy, r, colour) or ('rect', x, y, w, h, rx, colour)."""
    out = [('circle', 128, 128, 124, STEEL_DARK),
           ('circle', 128, 128, 110, STEEL),
           ('circle', 128, 128, 98, DOOR)]
    # Bolts around the door.
    for i in range(8):
        a = math.pi / 8 + i * math.pi / 4
        out.append(('circle', 128 + 104 * math.cos(a), 128 + 104 * math.sin(a), 7, BRASS))
    # The dial and its handle spokes.
    out += [('rect', 122, 34, 12, 84, 5, BRASS_DARK),
            ('rect', 86, 70, 84, 12, 5, BRASS_DARK),
            ('circle', 128, 76, 27, BRASS),
            ('circle', 128, 76, 11, BRASS_DARK)]
    # A keyboard: seven white keys, five black ones.
    x0, y0, key_w, key_h = 58, 128, 20, 70
    out.append(('rect', x0 - 6, y0 - 6, 7 * key_w + 12, key_h + 12, 8, EBONY))
    for k in range(7):
        out.append(('rect', x0 + k * key_w + 1.5, y0, key_w - 3, key_h, 3, IVORY))
    for k in (0, 1, 3, 4, 5):
        out.append(('rect', x0 + (k + 1) * key_w - 6, y0, 12, key_h * 0.6, 2, EBONY))
    return out


def svg():
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
             % (UNIT, UNIT, UNIT, UNIT)]
    for s in shapes():
        if s[0] == 'circle':
            parts.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (round(s[1], 2), round(s[2], 2), s[3], s[4]))
        else:
            parts.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' % s[1:])
    parts.append('</svg>')
    return '\n'.join(parts) + '\n'


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def inside(s, u, v):
    if s[0] == 'circle':
        return (u - s[1]) ** 2 + (v - s[2]) ** 2 <= s[3] ** 2
    _, x, y, w, h, r, _c = s
    if not (x <= u <= x + w and y <= v <= y + h):
        return False
    # Rounded corners: outside the corner circle of whichever corner square (u, v) is in.
    cx = min(max(u, x + r), x + w - r)
    cy = min(max(v, y + r), y + h - r)
    return (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def bounds(s):
    if s[0] == 'circle':
        return s[1] - s[3], s[2] - s[3], s[1] + s[3], s[2] + s[3]
    return s[1], s[2], s[1] + s[3], s[2] + s[4]


def raster(size, ss=4):
    """Samples ss x ss points a pixel, shape by shape inside each shape's bounds, then averages."""
    n = size * ss
    scale = UNIT / n
    colour = [None] * (n * n)  # None = transparent
    for s in shapes():
        c = rgb(s[-1])
        x0, y0, x1, y1 = bounds(s)
        for j in range(max(0, int(y0 / scale)), min(n, int(y1 / scale) + 1)):
            v = (j + 0.5) * scale
            row = j * n
            for i in range(max(0, int(x0 / scale)), min(n, int(x1 / scale) + 1)):
                if inside(s, (i + 0.5) * scale, v):
                    colour[row + i] = c
    pixels = bytearray()
    for y in range(size):
        pixels.append(0)
        for x in range(size):
            r = g = b = a = 0
            for j in range(ss):
                base = (y * ss + j) * n + x * ss
                for c in colour[base:base + ss]:
                    if c is not None:
                        r += c[0]; g += c[1]; b += c[2]; a += 1
            if a:
                pixels += bytes((r // a, g // a, b // a, 255 * a // (ss * ss)))
            else:
                pixels += b'\0\0\0\0'
    return bytes(pixels)


def write_png(path, size):
    def chunk(kind, data):
        c = struct.pack('>I', len(data)) + kind + data
        return c + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raster(size), 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    icons = os.path.join(TOP, 'dist', 'icons', 'hicolor')
    os.makedirs(os.path.join(icons, 'scalable', 'apps'), exist_ok=True)
    with open(os.path.join(icons, 'scalable', 'apps', ICON + '.svg'), 'w') as f:
        f.write(svg())
    for size in SIZES:
        write_png(os.path.join(icons, '%dx%d' % (size, size), 'apps', ICON + '.png'), size)
    write_png(os.path.join(TOP, 'src', 'resources', 'images', 'appicon.png'), 64)


if __name__ == '__main__':
    main()
