#!/usr/bin/env python3
"""Writes the small PNG files of fuzz/corpus/png/: one per colour type and bit depth the sprite and
texture files may use, each a few texels, so that the fuzzer starts from every decoder path."""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "png")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour, rows, extra=b"", interlace=0, filt=0):
    header = struct.pack(">IIBBBBB", width, height, depth, colour, 0, 0, interlace)
    raw = b"".join(bytes([filt]) + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def main():
    os.makedirs(OUT, exist_ok=True)
    # 4 x 4 RGBA, 8 bits: the common sprite.
    rgba = [bytes([x * 60, y * 60, 200, 255 - x * 40]) * 1 for y in range(4) for x in range(4)]
    write("rgba8_4x4.png", png(4, 4, 8, 6, [b"".join(rgba[y * 4:(y + 1) * 4]) for y in range(4)]))
    # 3 x 2 grey, 8 bits, rows with the Sub filter.
    write("grey8_3x2.png", png(3, 2, 8, 0, [bytes([10, 20, 30]), bytes([1, 2, 3])], filt=1))
    # 2 x 2 palette, 4 bits, with transparency for one entry.
    palette = chunk(b"PLTE", bytes([255, 0, 0, 0, 255, 0, 0, 0, 255]))
    trns = chunk(b"tRNS", bytes([255, 0, 128]))
    write("palette4_2x2.png", png(2, 2, 4, 3, [bytes([0x01]), bytes([0x20])], palette + trns))
    # 2 x 2 RGB, 16 bits, rows with the Paeth filter.
    write("rgb16_2x2.png", png(2, 2, 16, 2, [bytes(range(12)), bytes(range(12, 24))], filt=4))
    # 1 x 1 grey + alpha, 8 bits.
    write("greyalpha8_1x1.png", png(1, 1, 8, 4, [bytes([128, 64])]))
    # 3 x 3 RGB, 8 bits, interlaced (Adam7): each pass as its own filtered rows.
    # The seven Adam7 passes of a 3 x 3 image are 1x1, 0x0, 1x0, 1x1, 2x1, 1x2 and 3x1 texels;
    # an empty pass has no rows at all.
    texel = bytes([50, 100, 150])
    raw = b""
    for w, h in [(1, 1), (0, 0), (1, 0), (1, 1), (2, 1), (1, 2), (3, 1)]:
        for _ in range(h if w else 0):
            raw += b"\x00" + texel * w
    header = struct.pack(">IIBBBBB", 3, 3, 8, 2, 0, 0, 1)
    write("rgb8_3x3_interlaced.png", b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
          chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    main()
