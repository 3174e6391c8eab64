#!/usr/bin/env python3
"""Draws the game's desktop icon (a bike on a dirt hill against an evening sky) as a 256 x 256 PNG.

Deterministic: the same script writes the same bytes. Usage: make_icon.py OUT.png
"""
import math
import struct
import sys
import zlib

SIZE = 256


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def main(out):
    c = SIZE / 2
    radius = SIZE / 2 - 6
    wheels = [(88.0, 150.0), (172.0, 136.0)]
    frame = [((88, 150), (120, 118)), ((120, 118), (160, 112)), ((120, 118), (132, 146)),
             ((132, 146), (88, 150)), ((132, 146), (160, 112)), ((160, 112), (172, 136)),
             ((160, 112), (156, 96)), ((148, 94), (166, 96))]
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            px, py = x + 0.5, y + 0.5
            r = math.hypot(px - c, py - c)
            if r > radius + 1:
                row += [0, 0, 0, 0]
                continue
            alpha = int(255 * max(0.0, min(1.0, radius + 1 - r)))
            t = py / SIZE  # sky: warm orange to deep blue
            col = [int(250 - 150 * t), int(150 - 90 * t), int(60 + 60 * t)]
            hill = 176 + 22 * math.sin(px / 40.0) + 0.10 * (px - c)
            if py > hill:
                col = [110, 72, 42] if py < hill + 10 else [86, 56, 34]
            ink = False
            for wx, wy in wheels:
                if abs(math.hypot(px - wx, py - wy) - 26) < 4.5:
                    ink = True
            for (ax, ay), (bx, by) in frame:
                if seg_dist(px, py, ax, ay, bx, by) < 4.0:
                    ink = True
            if ink:
                col = [24, 22, 30]
            row += col + [alpha]
        rows.append(row)
    png(out, rows)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "dirtline.png")
