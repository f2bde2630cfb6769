#!/usr/bin/env python3
"""Writes the interface's icon sprites into assets/sprites/ as white-on-transparent PNG files.

The interface tints sprites with its own colours, so each icon is white with its shape in the
alpha channel, antialiased by taking 4 x 4 samples per pixel:
    sound_on   a loudspeaker with two sound waves
    sound_off  the loudspeaker with a cross where the waves were

Deterministic: the same script writes the same files. Standard library only. Run it from anywhere:
    python3 scripts/make_sprites.py
"""

import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")
SIZE = 128
SUBSAMPLES = 4


# Shapes in icon units (0..SIZE, y down), each a test of one point.


def speaker(x, y):
    body = 20 <= x <= 44 and 48 <= y <= 80
    # The cone widens from the body to the mouth.
    t = (x - 44) / 28.0
    half = 16 + 26 * t
    cone = 0 <= t <= 1 and abs(y - 64) <= half
    return body or cone


def wave(x, y, radius, thickness=9.0, spread=48.0):
    dx, dy = x - 74, y - 64
    distance = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    return dx > 0 and abs(angle) <= spread and abs(distance - radius) <= thickness / 2


def cross(x, y, centre=(99, 64), half=15.0, thickness=10.0):
    dx, dy = x - centre[0], y - centre[1]
    if abs(dx) > half + thickness / 2 or abs(dy) > half + thickness / 2:
        return False
    along = max(abs(dx), abs(dy))
    if along > half + thickness / 2:
        return False
    return abs(dx - dy) <= thickness / math.sqrt(2) or abs(dx + dy) <= thickness / math.sqrt(2)


def sound_on(x, y):
    return speaker(x, y) or wave(x, y, 22) or wave(x, y, 40)


def sound_off(x, y):
    return speaker(x, y) or cross(x, y)


def rasterise(shape):
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            hits = 0
            for sy in range(SUBSAMPLES):
                for sx in range(SUBSAMPLES):
                    if shape(px + (sx + 0.5) / SUBSAMPLES, py + (sy + 0.5) / SUBSAMPLES):
                        hits += 1
            alpha = round(255 * hits / (SUBSAMPLES * SUBSAMPLES))
            row += bytes((255, 255, 255, alpha))
        rows.append(bytes(row))
    return rows


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)


def write_png(name, rows):
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
           chunk(b"IEND", b""))
    with open(os.path.join(OUT, name + ".png"), "wb") as out:
        out.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png("sound_on", rasterise(sound_on))
    write_png("sound_off", rasterise(sound_off))


if __name__ == "__main__":
    main()
