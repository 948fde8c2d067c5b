#!/usr/bin/env python3
"""Draws the program's own PNG images into src/resources/images (stdlib only)."""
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


def app_icon(x, y, n=64):
    # A vault door: dark ring, brass dial, keyboard keys across the middle.
    cx = cy = (n - 1) / 2
    r = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
    if r > n / 2 - 1:
        return (0, 0, 0, 0)
    if r > n / 2 - 6:
        return (40, 44, 52, 255)
    if n * 0.38 < y < n * 0.62:
        key = int(x / (n / 8))
        return (250, 250, 245, 255) if x % (n // 8) else (30, 30, 30, 255)
    if r < n * 0.12:
        return (200, 160, 60, 255)
    return (70, 90, 120, 255)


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


if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, 'appicon.png'), 64, 64, app_icon)
    png(os.path.join(OUT, 'keyboard.png'), 96, 32, keyboard)
