#!/usr/bin/env python3
"""Writes the tutorial cards' pictures into the interface atlas description.

Each card shows the rider and bike in the lesson's pose on its piece of ground, and beside
them the control the lesson is about: the pump button held or let go, the tilt, the spin
button, the trick stick pushed one way, the modifier. Cards that close a lesson add a tick,
challenge cards a star. The pictures are shape layers (lines, circles, polygons) that the
game paints when it makes its atlas, so this script only rewrites content/ui/atlas.json:

    python3 tools/uiart/make_tutorial_cards.py [content/ui/atlas.json]

The output is the same for the same input; run it again after changing a card below.
"""
import json
import math
import sys

W, H = 192, 128
BIKE = "#ffaa00"
RIDER = "#f4f1e8"
EARTH = "#6b4a2e"
GRASS = "#5f9e46"
RAIL = "#c9d1dc"
DARK = "#0d1118"

# The rider and bike, side on, facing right, wheels on y = 0 (y grows downwards).
WHEELS = [(-22.0, -13.0), (22.0, -13.0)]
FRAME = [[(-22, -13), (-3, -11), (15, -29), (22, -13)], [(-3, -11), (-10, -31), (15, -29)], [(15, -29), (12, -37)]]
BODY = [[(-3, -11), (6, -25), (-9, -35)], [(-9, -35), (3, -53)], [(3, -53), (12, -37)]]
HEAD = (8.0, -61.0)


def place(point, pose):
    """A point of the rider turned by the pose's angle (degrees, clockwise on screen) about
    the bike's middle and moved to the pose's spot."""
    x, y = point
    cx, cy, angle = pose
    a = math.radians(angle)
    x, y = x, y + 13.0  # turn about the hubs' line
    return [round(cx + x * math.cos(a) - y * math.sin(a), 2), round(cy + x * math.sin(a) + y * math.cos(a) - 13.0, 2)]


def rider(pose, bars_turned=False):
    layers = []
    for hub in WHEELS:
        layers.append({"shape": "ring", "center": place(hub, pose), "radius": 12, "width": 4, "color": BIKE})
    for line in FRAME:
        pts = [place(p, pose) for p in line]
        if bars_turned and line[0] == (15, -29):
            pts = [place((15, -29), pose), place((19, -39), pose)]
        layers.append({"shape": "line", "points": pts, "width": 3, "color": BIKE})
    for line in BODY:
        layers.append({"shape": "line", "points": [place(p, pose) for p in line], "width": 5, "color": RIDER})
    layers.append({"shape": "circle", "center": place(HEAD, pose), "radius": 7, "color": RIDER})
    return layers


def ground(kind):
    """The piece of ground under the rider: its earth and its grass edge."""
    if kind == "down":
        top = [(4, 62), (40, 70), (80, 96), (116, 112)]
    elif kind == "up":
        top = [(4, 112), (40, 98), (80, 74), (116, 64)]
    elif kind == "wave":
        top = [(4, 100), (24, 86), (44, 100), (64, 114), (84, 100), (104, 86), (116, 92)]
    else:  # flat, or far below a jump
        top = [(4, 112), (116, 112)]
    poly = [list(p) for p in top] + [[116, 124], [4, 124]]
    return [{"shape": "polygon", "points": poly, "color": EARTH},
            {"shape": "line", "points": [list(p) for p in top], "width": 4, "color": GRASS}]


def arrow(start, end, color, width=4):
    """A straight arrow from start to end."""
    (x0, y0), (x1, y1) = start, end
    a = math.atan2(y1 - y0, x1 - x0)
    head = [[x1 + 7 * math.cos(a), y1 + 7 * math.sin(a)],
            [x1 + 7 * math.cos(a + 2.4), y1 + 7 * math.sin(a + 2.4)],
            [x1 + 7 * math.cos(a - 2.4), y1 + 7 * math.sin(a - 2.4)]]
    return [{"shape": "line", "points": [list(start), list(end)], "width": width, "color": color},
            {"shape": "polygon", "points": [[round(x, 2), round(y, 2)] for x, y in head], "color": color}]


def curved_arrow(center, radius, start_deg, end_deg, color):
    """An arrow along a circle, drawn clockwise from start to end (degrees, 0 = right)."""
    cx, cy = center
    steps = 10
    pts = []
    for i in range(steps + 1):
        d = math.radians(start_deg + (end_deg - start_deg) * i / steps)
        pts.append([round(cx + radius * math.cos(d), 2), round(cy + radius * math.sin(d), 2)])
    (xa, ya), (xb, yb) = pts[-2], pts[-1]
    return [{"shape": "line", "points": pts, "width": 4, "color": color}] + arrow((xa, ya), (xb, yb), color, 4)[1:]


# The controls, drawn in the card's right part around (156, 64).
def pump(held):
    c = [156, 58]
    layers = []
    if held:
        layers.append({"shape": "circle", "center": c, "radius": 27, "color": "#ffffff40"})
    layers += [{"shape": "circle", "center": c, "radius": 22, "color": "#2b8a3e" if held else "#2b8a3e70"},
               {"shape": "ring", "center": c, "radius": 22, "width": 3, "color": "#ffffff"},
               {"shape": "polygon", "points": [[156, 44], [167, 58], [160, 58], [160, 70], [152, 70], [152, 58], [145, 58]],
                "color": "#ffffff"}]
    layers.append({"shape": "text", "text": "HOLD" if held else "LET GO", "size": 15, "center": [156, 100],
                   "color": "#ffffff"})
    return layers


def tilt(direction):
    """A phone held flat, turned, with the way it turns."""
    cx, cy = 156, 60
    a = math.radians(-20 if direction < 0 else 20)
    corners = [(-22, -12), (22, -12), (22, 12), (-22, 12)]
    pts = [[round(cx + x * math.cos(a) - y * math.sin(a), 2), round(cy + x * math.sin(a) + y * math.cos(a), 2)]
           for x, y in corners]
    layers = [{"shape": "polygon", "points": pts, "color": "#dfe6ee"}]
    inner = [[round(cx + x * 0.8 * math.cos(a) - y * 0.7 * math.sin(a), 2),
              round(cy + x * 0.8 * math.sin(a) + y * 0.7 * math.cos(a), 2)] for x, y in corners]
    layers.append({"shape": "polygon", "points": inner, "color": "#34465f"})
    if direction < 0:
        layers += curved_arrow((cx, cy), 34, 330, 230, "#ffaa00")
    else:
        layers += curved_arrow((cx, cy), 34, 210, 310, "#ffaa00")
    layers.append({"shape": "text", "text": "TILT", "size": 15, "center": [156, 104], "color": "#ffffff"})
    return layers


def spin_button():
    c = [156, 58]
    return [{"shape": "circle", "center": c, "radius": 22, "color": "#c4501a"},
            {"shape": "ring", "center": c, "radius": 22, "width": 3, "color": "#ffffff"}] + \
        curved_arrow(c, 12, 200, 470, "#ffffff") + \
        [{"shape": "text", "text": "SPIN", "size": 15, "center": [156, 100], "color": "#ffffff"}]


def stick(dx, dy, label="STICK"):
    c = [156, 58]
    knob = [round(c[0] + dx * 12, 2), round(c[1] + dy * 12, 2)]
    layers = [{"shape": "circle", "center": c, "radius": 24, "color": "#ffffff26"},
              {"shape": "ring", "center": c, "radius": 24, "width": 3, "color": "#ffffffb0"},
              {"shape": "circle", "center": knob, "radius": 11, "color": "#ffffff"}]
    layers += arrow((c[0] + dx * 26, c[1] + dy * 26), (c[0] + dx * 36, c[1] + dy * 36), "#ffaa00", 4)
    layers.append({"shape": "text", "text": label, "size": 15, "center": [156, 106], "color": "#ffffff"})
    return layers


def modifier_and_stick(dx, dy):
    layers = [{"shape": "circle", "center": [134, 30], "radius": 13, "color": "#6a3fa0"},
              {"shape": "ring", "center": [134, 30], "radius": 13, "width": 2, "color": "#ffffff"},
              {"shape": "text", "text": "1", "size": 16, "center": [134, 31], "color": "#ffffff"}]
    c = [164, 66]
    knob = [round(c[0] + dx * 10, 2), round(c[1] + dy * 10, 2)]
    layers += [{"shape": "circle", "center": c, "radius": 20, "color": "#ffffff26"},
               {"shape": "ring", "center": c, "radius": 20, "width": 3, "color": "#ffffffb0"},
               {"shape": "circle", "center": knob, "radius": 9, "color": "#ffffff"}]
    if dx or dy:
        layers += arrow((c[0] + dx * 22, c[1] + dy * 22), (c[0] + dx * 30, c[1] + dy * 30), "#ffaa00", 4)
    layers.append({"shape": "text", "text": "+ STICK", "size": 14, "center": [156, 108], "color": "#ffffff"})
    return layers


def lean():
    return arrow((148, 70), (132, 70), "#ffaa00") + arrow((164, 70), (180, 70), "#ffaa00") + \
        [{"shape": "text", "text": "LEAN", "size": 16, "center": [156, 44], "color": "#ffffff"},
         {"shape": "text", "text": "TO BALANCE", "size": 12, "center": [156, 100], "color": "#ffffff"}]


def tick():
    return [{"shape": "circle", "center": [156, 60], "radius": 24, "color": "#2b8a3e"},
            {"shape": "line", "points": [[144, 60], [153, 70], [170, 50]], "width": 6, "color": "#ffffff"},
            {"shape": "text", "text": "DONE!", "size": 15, "center": [156, 102], "color": "#ffffff"}]


def star_badge():
    return [{"shape": "star", "center": [178, 18], "radius": 12, "inner": 5, "points": 5, "color": "#ffcc33"}]


def rail():
    return [{"shape": "line", "points": [[10, 92], [114, 92]], "width": 5, "color": RAIL},
            {"shape": "line", "points": [[24, 92], [24, 112]], "width": 3, "color": RAIL},
            {"shape": "line", "points": [[100, 92], [100, 112]], "width": 3, "color": RAIL}]


def log():
    return [{"shape": "roundrect", "rect": [8, 98, 106, 14], "radius": 7, "color": "#8a5a34"},
            {"shape": "ring", "center": [15, 105], "radius": 6, "width": 2, "color": "#c79a6a"}]


def card(ground_kind, pose, control, extra=(), bars_turned=False):
    layers = [{"shape": "gradient", "radius": 18, "top": "#2d3a52", "bottom": "#141a26"},
              {"shape": "roundrect", "rect": [120, 8, 66, 112], "radius": 12, "color": "#00000040"}]
    layers += ground(ground_kind)
    for e in extra:
        layers += e
    layers += rider(pose, bars_turned)
    layers += control
    return layers


# Poses: (x, y of the bike's middle on its wheels' line, angle clockwise).
DOWN = (58, 92, 27)
UP = (58, 92, -24)
AIR = (56, 82, -8)
FLAT = (60, 112, 0)

CARDS = {
    # Pumping.
    "tut_1_1": card("down", DOWN, pump(True)),
    "tut_1_2": card("up", UP, pump(False)),
    "tut_1_3": card("flat", AIR, tilt(1)),
    "tut_1_4": card("down", DOWN, pump(True)),
    "tut_1_5": card("wave", (64, 100, 0), tick()),
    "tut_1_6": card("down", DOWN, pump(True)),
    "tut_1_7": card("up", UP, pump(False)),
    "tut_1_8": card("down", DOWN, pump(True)),
    # Spinning and flipping.
    "tut_2_1": card("flat", (56, 82, -10), spin_button()),
    "tut_2_2": card("flat", (56, 82, -10), spin_button(), [star_badge()]),
    "tut_2_3": card("flat", FLAT, tick()),
    "tut_2_4": card("flat", (56, 52, -130), tilt(-1)),
    "tut_2_5": card("flat", (56, 52, -130), tilt(-1), [star_badge()]),
    "tut_2_6": card("flat", FLAT, tick()),
    "tut_2_7": card("flat", FLAT, tick()),
    # Simple tricks.
    "tut_3_1": card("flat", AIR, stick(0, -1)),
    "tut_3_2": card("flat", (50, 80, -70), stick(0, -1), [star_badge()]),
    "tut_3_3": card("flat", FLAT, tick()),
    "tut_3_4": card("flat", AIR, stick(-1, 0), bars_turned=True),
    "tut_3_5": card("flat", AIR, stick(-1, 0), [star_badge()], bars_turned=True),
    "tut_3_6": card("flat", FLAT, tick()),
    "tut_3_7": card("flat", FLAT, tick()),
    # Advanced tricks.
    "tut_4_1": card("flat", AIR, modifier_and_stick(0, 0)),
    "tut_4_2": card("flat", (56, 84, 20), modifier_and_stick(1, 0), [star_badge()]),
    "tut_4_3": card("flat", FLAT, tick()),
    "tut_4_4": card("flat", (58, 40, 160), modifier_and_stick(-1, 0)),
    "tut_4_5": card("flat", (58, 40, 160), modifier_and_stick(-1, 0), [star_badge()]),
    "tut_4_6": card("flat", FLAT, tick()),
    "tut_4_7": card("flat", FLAT, tick()),
    # Grinds and manuals.
    "tut_5_1": card("flat", (60, 92, 0), lean(), [rail()]),
    "tut_5_2": card("flat", (60, 92, 0), lean(), [rail(), star_badge()]),
    "tut_5_3": card("flat", FLAT, tick(), [log()]),
    "tut_5_4": card("flat", (60, 112, -18), lean()),
    "tut_5_5": card("flat", (60, 98, -18), lean(), [log(), star_badge()]),
    "tut_5_6": card("flat", FLAT, tick()),
    "tut_5_7": card("wave", (64, 100, 0), tick(), [star_badge()]),
    "tut_5_8": card("flat", FLAT, tick()),
}


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "content/ui/atlas.json"
    with open(path, encoding="utf-8") as f:
        atlas = json.load(f)
    kept = []
    for entry in atlas["sprites"]:
        names = entry.get("names", [entry.get("name")])
        if all(n and n.startswith("tut_") for n in names):
            continue
        kept.append(entry)
    for name, layers in CARDS.items():
        kept.append({"name": name, "size": [W, H], "layers": layers})
    atlas["sprites"] = kept
    with open(path, "w", encoding="utf-8") as f:
        json.dump(atlas, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
