#!/usr/bin/env python3
"""Writes the interface's icon sprites into assets/sprites/ as white-on-transparent PNG files.

The interface tints sprites with its own colours, so each icon is white with its shape in the
alpha channel, antialiased by taking 4 x 4 samples per pixel:
    sound_on   a loudspeaker with two sound waves
    sound_off  the loudspeaker with a cross where the waves were
    hand       a pointing hand, its fingertip at (0.36, 0.06) of the icon: the tutorial's pointer
    hand_edge  the same hand grown by a rim, drawn dark under `hand` as its outline
    star       a five-pointed star, for a delivery that sold
    cross      a bold cross, for a wrecked one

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


# Distance fields for the rounder shapes (negative inside), in icon units.


def capsule(x, y, a, b, radius):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) - radius


def rounded_box(x, y, left, top, right, bottom, radius):
    qx = max(left + radius - x, x - (right - radius), 0.0)
    qy = max(top + radius - y, y - (bottom - radius), 0.0)
    inside = min(max(left + radius - x, x - (right - radius), top + radius - y,
                     y - (bottom - radius)), 0.0)
    return math.hypot(qx, qy) + inside - radius


HAND_TILT = math.radians(20)
HAND_PIVOT = (46.0, 8.0)


def hand_distance(x, y):
    # The hand is drawn upright and turned a little about its fingertip, as a hand points.
    px, py = x - HAND_PIVOT[0], y - HAND_PIVOT[1]
    c, s = math.cos(HAND_TILT), math.sin(HAND_TILT)
    x, y = HAND_PIVOT[0] + c * px - s * py, HAND_PIVOT[1] + s * px + c * py
    parts = (
        capsule(x, y, (46, 18), (46, 64), 11),  # the index finger
        rounded_box(x, y, 34, 56, 94, 104, 15),  # the palm
        capsule(x, y, (64, 60), (64, 70), 10),  # the folded fingers' knuckles
        capsule(x, y, (80, 62), (80, 72), 9.5),
        capsule(x, y, (38, 82), (22, 68), 10),  # the thumb
        rounded_box(x, y, 42, 98, 88, 124, 5),  # the cuff
    )
    return min(parts)


HAND_EDGE = 6.0


def hand(x, y):
    return hand_distance(x, y) <= 0.0


def hand_edge(x, y):
    return hand_distance(x, y) <= HAND_EDGE


def star(x, y, centre=(64, 68), outer=60.0, inner=25.0):
    # A point is inside when it is inside the triangle fan of its angular sector.
    angle = math.atan2(x - centre[0], centre[1] - y) % (2 * math.pi)
    sector = 2 * math.pi / 10
    k = int(angle // sector)
    r1, r2 = (outer, inner) if k % 2 == 0 else (inner, outer)
    a1, a2 = k * sector, (k + 1) * sector
    p1 = (centre[0] + r1 * math.sin(a1), centre[1] - r1 * math.cos(a1))
    p2 = (centre[0] + r2 * math.sin(a2), centre[1] - r2 * math.cos(a2))
    # Same side of the edge p1-p2 as the centre.
    def side(px, py):
        return (p2[0] - p1[0]) * (py - p1[1]) - (p2[1] - p1[1]) * (px - p1[0])
    return side(x, y) * side(*centre) >= 0


def bold_cross(x, y):
    return min(capsule(x, y, (30, 30), (98, 98), 14), capsule(x, y, (98, 30), (30, 98), 14)) <= 0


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
    write_png("hand", rasterise(hand))
    write_png("hand_edge", rasterise(hand_edge))
    write_png("star", rasterise(star))
    write_png("cross", rasterise(bold_cross))


if __name__ == "__main__":
    main()
