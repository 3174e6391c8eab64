#!/usr/bin/env python3
"""Draws a level's whole profile to a PNG: the ground, manual pads, rails and ledges, crash
objects and volumes, slow-motion zones, a cave's roof, props and gates, the start, the sign and the finish, and
(given a trace from the level checker) the bot's path with its take-offs marked. Heights are
drawn at twice the scale of lengths.

    python3 tools/levels/preview.py content/levels/1_starter.json out.png [--trace trace.json]
    python3 tools/levels/preview.py --sheet docs/levels/contact_sheet.png content/levels/[1-5]_*.json content/levels/tutorial_*.json

Standard library only: the PNG is written with zlib.
"""
from __future__ import annotations

import argparse
import json
import struct
import sys
import zlib
from pathlib import Path

VERTICAL = 2.0  # heights are drawn twice as tall as lengths, so that lips and rollers read

SKY = {1: (196, 222, 236), 2: (246, 214, 170), 3: (238, 234, 206), 4: (214, 226, 244)}
COLOURS = {"ground": (110, 84, 56), "top": (70, 140, 60), "pad": (176, 130, 80), "rail": (60, 60, 70),
           "crash": (210, 40, 30), "slow": (120, 120, 230), "prop": (40, 100, 50), "gate": (250, 250, 250),
           "start": (30, 160, 30), "finish": (20, 20, 20), "sign": (40, 80, 200), "path": (230, 120, 0),
           "takeoff": (200, 0, 160), "roof": (74, 66, 62)}


class Canvas:
    def __init__(self, w: int, h: int, bg: tuple):
        self.w, self.h = w, h
        self.px = bytearray(bytes(bg) * (w * h))

    def dot(self, x: int, y: int, c: tuple) -> None:
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def rect(self, x0: int, y0: int, x1: int, y1: int, c: tuple) -> None:
        for y in range(max(0, min(y0, y1)), min(self.h, max(y0, y1) + 1)):
            for x in range(max(0, min(x0, x1)), min(self.w, max(x0, x1) + 1)):
                i = (y * self.w + x) * 3
                self.px[i:i + 3] = bytes(c)

    def line(self, x0: float, y0: float, x1: float, y1: float, c: tuple, width: int = 1) -> None:
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            x, y = int(round(x0 + (x1 - x0) * t)), int(round(y0 + (y1 - y0) * t))
            self.rect(x - width // 2, y - width // 2, x + (width - 1) // 2, y + (width - 1) // 2, c)

    def fill_below(self, pts: list, c: tuple) -> None:
        """Fills from a top line (screen points left to right) down to the bottom edge."""
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            for x in range(int(x0), int(x1) + 1):
                if x1 == x0:
                    continue
                y = y0 + (y1 - y0) * (x - x0) / (x1 - x0)
                self.rect(x, int(y), x, self.h - 1, c)

    def blit(self, other: "Canvas", ox: int, oy: int) -> None:
        for y in range(other.h):
            if 0 <= oy + y < self.h:
                src = other.px[y * other.w * 3:(y + 1) * other.w * 3]
                i = ((oy + y) * self.w + ox) * 3
                self.px[i:i + len(src)] = src[:max(0, (self.w - ox) * 3)]

    def png(self) -> bytes:
        raw = b"".join(b"\x00" + bytes(self.px[y * self.w * 3:(y + 1) * self.w * 3]) for y in range(self.h))

        def chunk(kind: bytes, data: bytes) -> bytes:
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def top_line(points: list) -> list:
    """The ridden top of a ground contour: its points from the first while x keeps rising."""
    out = [points[0]]
    for p in points[1:]:
        if p[0] <= out[-1][0]:
            break
        out.append(p)
    return out


def draw(level: dict, width: int = 1600, height: int = 300, trace: dict | None = None) -> Canvas:
    ground = [tuple(p) for p in level["terrain"][0]["Points"]]
    top = top_line(ground)
    finish = level["finish"]["position"]
    x0, x1 = -12.0, finish[0] + 25.0
    ys = [y for x, y in top if x0 <= x <= x1]
    y0, y1 = min(ys) - 3.0, max(ys) + 12.0
    scale = min(width / (x1 - x0), height / (y1 - y0) / VERTICAL)
    cv = Canvas(width, height, SKY.get(level.get("skyType", 1), SKY[1]))

    def sx(x: float) -> float:
        return (x - x0) * scale

    def sy(y: float) -> float:
        return height - 1 - (y - y0) * scale * VERTICAL

    def box(b: dict, c: tuple, outline_only: bool = False) -> None:
        (cx, cy), (w, h) = b["position"], b["size"]
        if outline_only:
            for a, bb in (((cx - w / 2, cy - h / 2), (cx + w / 2, cy - h / 2)), ((cx + w / 2, cy - h / 2), (cx + w / 2, cy + h / 2)),
                          ((cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2)), ((cx - w / 2, cy + h / 2), (cx - w / 2, cy - h / 2))):
                cv.line(sx(a[0]), sy(a[1]), sx(bb[0]), sy(bb[1]), c)
        else:
            cv.rect(int(sx(cx - w / 2)), int(sy(cy - h / 2)), int(sx(cx + w / 2)), int(sy(cy + h / 2)), c)

    for b in level.get("backdrop", []):
        # A roof of rock over the track (a cave): filled from its underside up to the top edge.
        if b.get("material") == "Backdrop/cave_roof":
            high = max(y for _, y in b["Points"])
            under = sorted((x, y) for x, y in b["Points"] if y < high - 1.0)
            for (ax, ay), (bx, by) in zip(under, under[1:]):
                for px in range(int(sx(ax)), int(sx(bx)) + 1):
                    if sx(bx) > sx(ax):
                        f = (px - sx(ax)) / (sx(bx) - sx(ax))
                        cv.rect(px, 0, px, int(sy(ay + (by - ay) * f)), COLOURS["roof"])
    for z in level.get("slowMotionZones", []):
        box(z, COLOURS["slow"], outline_only=True)
    for d in level.get("decoration", []):
        if d.get("kind") and d["kind"] != "gate":
            x, y, _ = d["position"]
            s = d["size"][0]
            tall = {"tree": 4.3, "pine": 4.3, "barn": 5.0, "flag": 3.5, "lamp": 4.0, "stand": 3.3}.get(d["kind"], 1.2) * s
            cv.line(sx(x), sy(y), sx(x), sy(y + tall), COLOURS["prop"], 2)
    screen = [(sx(x), sy(y)) for x, y in top]
    cv.fill_below(screen, COLOURS["ground"])
    for (ax, ay), (bx, by) in zip(screen, screen[1:]):
        cv.line(ax, ay, bx, by, COLOURS["top"], 2)
    for pad in level.get("manualPads", []):
        pts = [(sx(x), sy(y)) for x, y in pad["Points"]]
        for a, b in zip(pts, pts[1:] + pts[:1]):
            cv.line(a[0], a[1], b[0], b[1], COLOURS["pad"], 2)
    for r in level.get("rails", []):
        cv.line(sx(r["from"][0]), sy(r["from"][1]), sx(r["to"][0]), sy(r["to"][1]), COLOURS["rail"], 3)
    for b in level.get("crashObjects", []):
        box(b, COLOURS["crash"])
    for b in level.get("crashVolumes", []):
        box(b, COLOURS["crash"], outline_only=True)
    for d in level.get("decoration", []):
        if d.get("kind") == "gate":
            x, y, _ = d["position"]
            cv.line(sx(x), sy(y), sx(x), sy(y + 4.2), COLOURS["gate"], 3)
            cv.line(sx(x - 1.6), sy(y + 4.0), sx(x + 1.6), sy(y + 4.0), COLOURS["gate"], 3)
    sx0, sy0 = level["start"]
    cv.rect(int(sx(sx0)) - 3, int(sy(sy0)) - 3, int(sx(sx0)) + 3, int(sy(sy0)) + 3, COLOURS["start"])
    box(level["sign"], COLOURS["sign"])
    cv.line(sx(finish[0]), sy(finish[1] - 2), sx(finish[0]), sy(finish[1] + 2), COLOURS["finish"], 3)
    if trace:
        path = [(sx(x), sy(y)) for x, y in trace.get("path", [])]
        for a, b in zip(path, path[1:]):
            cv.line(a[0], a[1], b[0], b[1], COLOURS["path"], 1)
        for x, y in trace.get("takeoffs", []):
            cv.rect(int(sx(x)) - 2, int(sy(y)) - 2, int(sx(x)) + 2, int(sy(y)) + 2, COLOURS["takeoff"])
    return cv


def main(argv: list) -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("files", nargs="+", type=Path, help="level file, then the PNG to write (or level files with --sheet)")
    ap.add_argument("--trace", type=Path, help="a checker trace (JSON with path and takeoffs) to draw")
    ap.add_argument("--sheet", type=Path, help="write a contact sheet of all the given levels here")
    args = ap.parse_args(argv)
    if args.sheet:
        levels = [f for f in args.files if f.suffix == ".json"]
        cols, w, h = 3, 620, 150
        rows = (len(levels) + cols - 1) // cols
        sheet = Canvas(cols * (w + 6) + 6, rows * (h + 6) + 6, (40, 40, 40))
        for i, f in enumerate(levels):
            cv = draw(json.loads(f.read_text()), w, h)
            sheet.blit(cv, 6 + (i % cols) * (w + 6), 6 + (i // cols) * (h + 6))
        args.sheet.write_bytes(sheet.png())
        return 0
    if len(args.files) != 2:
        print("preview: give a level file and the PNG to write", file=sys.stderr)
        return 2
    trace = json.loads(args.trace.read_text()) if args.trace else None
    args.files[1].write_bytes(draw(json.loads(args.files[0].read_text()), trace=trace).png())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
