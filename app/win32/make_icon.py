#!/usr/bin/env python3
"""Draws the application icon se2arc.ico: a dark green arc over a filled
light-blue circle on the window's money green, at 16, 24, 32 and 48 pixels as
32-bit images and at 256 pixels as a PNG image (what Windows Explorer shows in
its large views). Deterministic; run it again after changing the drawing and
commit the result."""
import math
import struct
import sys
import zlib

MONEY_GREEN = (192, 220, 192, 255)
FILL = (187, 235, 244, 255)
ARC = (0, 96, 48, 255)
BORDER = (64, 112, 64, 255)


def pixel(size, x, y):
    c = (size - 1) / 2.0
    dx, dy = x - c, c - y
    r = math.hypot(dx, dy)
    outer = size * 0.42
    width = max(1.0, size / 12.0)
    if x in (0, size - 1) or y in (0, size - 1):
        return BORDER
    angle = math.degrees(math.atan2(dy, dx)) % 360
    if abs(r - outer) <= width and 10 <= angle <= 170:
        return ARC
    if r <= outer * 0.6:
        return FILL
    return MONEY_GREEN


def image(size):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in reversed(range(size)):  # bottom-up rows
        for x in range(size):
            r, g, b, a = pixel(size, x, y)
            rows.append(struct.pack("BBBB", b, g, r, a))
    mask_row = b"\0" * (((size + 31) // 32) * 4)
    return header + b"".join(rows) + mask_row * size


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_image(size):
    rows = b""
    for y in range(size):  # top-down rows, each after filter byte 0
        rows += b"\0" + b"".join(bytes(pixel(size, x, y)) for x in range(size))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) +
            png_chunk(b"IDAT", zlib.compress(rows, 9)) + png_chunk(b"IEND", b""))


def main(path):
    sizes = [16, 24, 32, 48, 256]
    images = [png_image(s) if s == 256 else image(s) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        # A width or height of 256 is written as 0.
        out += struct.pack("<BBBBHHII", s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "se2arc.ico")
