"""The scenery of a level: the ground's materials, the far backdrop in parallax layers, the
props standing on the ground, and the start and finish gates.

Everything here is drawn only: nothing the bike can touch. The ground's drawn mesh is extruded
deep behind the riding plane (the collision mesh stays thin), so props behind the track stand on
a ground surface. Backdrop layers are polygons far behind the track: a perspective camera moves
them slower the further they are, which is the parallax. The setting follows the level's
environment (1 woods, 2 canyon, 3 ranch, 4 peak); "The Cave" has a roof of rock and dark walls.
"""
from __future__ import annotations

import math
import random

GROUND_DEPTH = 14.0  # the drawn ground runs from z = -1 to z = 13

# Per environment: the ground's top and face, the backdrop layers (depth, height, hilliness,
# material, kind of outline) and the props that stand about.
SETTINGS = {
    1: {"surface": "Terrain/grass", "earth": "Terrain/dirt",
        "layers": [(160.0, 38.0, "Backdrop/hills_far", "hills"), (70.0, 16.0, "Backdrop/hills_near", "hills")],
        "props": ["tree", "tree", "pine", "rock", "fence", "log"]},
    2: {"surface": "Terrain/sand", "earth": "Terrain/rock",
        "layers": [(170.0, 45.0, "Backdrop/mesa_far", "mesas"), (75.0, 20.0, "Backdrop/mesa", "mesas")],
        "props": ["rock", "rock", "cactus", "cactus", "crate"]},
    3: {"surface": "Terrain/dirt", "earth": "Terrain/dirt",
        "layers": [(160.0, 22.0, "Backdrop/hills_far", "hills"), (80.0, 9.0, "Backdrop/fields", "hills")],
        "props": ["fence", "fence", "hay", "crate", "barn", "tree"]},
    4: {"surface": "Terrain/grass", "earth": "Terrain/rock",
        "layers": [(200.0, 90.0, "Backdrop/peak_far", "peaks"), (90.0, 35.0, "Backdrop/peak", "peaks")],
        "props": ["pine", "pine", "rock", "flag"]},
}
CAVE = {"surface": "Terrain/rock", "earth": "Terrain/rock", "props": ["rock", "rock", "crate", "lamp"]}
# A line of flat roofs: concrete underfoot, the buildings' faces below.
ROOFTOPS = {"surface": "Terrain/concrete", "earth": "Props/barn", "props": ["crate", "crate", "lamp", "flag"]}

# What the built features are made of, by environment: the kickers' planks, the rails' posts and
# the ledges' blocks. Rooftops build in concrete, the cave and the peaks in rock.
BUILT = {1: ("Props/wood", "Props/metal", "Props/wood"), 2: ("Terrain/concrete", "Props/metal", "Terrain/concrete"),
         3: ("Props/wood", "Props/wood", "Props/wood"), 4: ("Props/wood", "Props/metal", "Terrain/rock")}
BUILT_ROOFTOPS = ("Terrain/concrete", "Props/metal", "Terrain/concrete")
BUILT_CAVE = ("Props/wood", "Props/metal", "Terrain/rock")

# How far a prop of each kind reaches along x (metres), to keep them apart.
WIDTH = {"tree": 3.0, "pine": 2.5, "rock": 2.0, "fence": 4.0, "log": 3.0, "cactus": 1.5, "crate": 1.5,
         "hay": 2.5, "barn": 10.0, "flag": 1.0, "lamp": 1.0, "stand": 8.0, "gate": 3.0}


def r3(v: float) -> float:
    return round(v, 3)


class Ground:
    def __init__(self, points: list):
        self.points = points

    def height(self, x: float) -> float:
        pts = self.points
        lo, hi = 0, len(pts) - 1
        if x <= pts[0][0]:
            return pts[0][1]
        if x >= pts[-1][0]:
            return pts[-1][1]
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if pts[mid][0] <= x:
                lo = mid
            else:
                hi = mid
        (x0, y0), (x1, y1) = pts[lo], pts[hi]
        return y0 + (y1 - y0) * (x - x0) / (x1 - x0)

    def level_enough(self, x: float, half: float) -> bool:
        """Whether the ground is near flat under a prop's foot (it must not hang over a pit)."""
        hs = [self.height(x + d) for d in (-half, 0.0, half)]
        return max(hs) - min(hs) < 0.25 * half + 0.05


def outline(kind: str, x0: float, x1: float, base: float, height: float, rng: random.Random) -> list:
    """The top line of a backdrop layer from x0 to x1, as points left to right."""
    pts = []
    x = x0
    if kind == "hills":
        phase = rng.uniform(0, 6.28)
        while x <= x1:
            y = height * (0.6 + 0.25 * math.sin(x / 37.0 + phase) + 0.15 * math.sin(x / 13.0 + 2 * phase))
            pts.append((x, base + y))
            x += 6.0
    elif kind == "mesas":
        while x <= x1:
            w = rng.uniform(25, 60)
            top = height * rng.uniform(0.55, 1.0)
            low = height * rng.uniform(0.15, 0.3)
            pts += [(x, base + low), (x + 6, base + top), (x + w - 6, base + top), (x + w, base + low)]
            x += w + rng.uniform(8, 25)
    else:  # peaks
        while x <= x1:
            w = rng.uniform(40, 80)
            pts += [(x, base + height * 0.25), (x + w / 2, base + height * rng.uniform(0.7, 1.0))]
            x += w
        pts.append((x, base + height * 0.25))
    return pts


def layer_polygon(name: str, top: list, bottom: float, depth: float, material: str) -> dict:
    pts = [[r3(x), r3(y)] for x, y in top]
    pts += [[r3(top[-1][0]), r3(bottom)], [r3(top[0][0]), r3(bottom)]]
    return {"name": name, "position": [0, 0, depth], "Points": pts, "material": material,
            "surfaceMaterial": material, "PolygonMesh": {"GenerateBack": False, "GenerateSides": False}}


def snow_caps(top: list, base: float, height: float, depth: float) -> list:
    """White caps on the peaks of a layer: a small triangle under each summit."""
    caps = []
    for i in range(1, len(top) - 1):
        (ax, ay), (px, py), (bx, by) = top[i - 1], top[i], top[i + 1]
        if py < ay or py < by or py - base < height * 0.6:
            continue
        f = 0.22
        caps.append({"name": f"Snow {len(caps) + 1}", "position": [0, 0, r3(depth - 0.5)],
                     "Points": [[r3(px), r3(py)], [r3(px + (bx - px) * f), r3(py + (by - py) * f)],
                                [r3(px + (ax - px) * f), r3(py + (ay - py) * f)]],
                     "material": "Backdrop/snow", "surfaceMaterial": "Backdrop/snow",
                     "PolygonMesh": {"GenerateBack": False, "GenerateSides": False}})
    return caps


def prop(kind: str, x: float, y: float, z: float, scale: float, name: str) -> dict:
    return {"name": name, "kind": kind, "position": [r3(x), r3(y), r3(z)], "size": [r3(scale)] * 3}


def box(name: str, x: float, y: float, w: float, h: float, rotation: float, material: str, depth: float = 2.2) -> dict:
    """A plain drawn box centred at (x, y) in the riding plane."""
    return {"name": name, "position": [r3(x), r3(y), 0.0], "size": [r3(w), r3(h), depth],
            "rotation": r3(rotation), "material": material}


def built_features(track, ground: Ground, built: tuple) -> list:
    """Planks along every kicker's face, posts under every rail, a solid block under every
    ledge: drawn only, laid on the ground's surface (the collision mesh is the ground's)."""
    planks, posts, blocks = built
    out = []
    for k, (x0, x1) in enumerate(track.ramps):
        n = max(2, int(math.ceil((x1 - x0) / 0.6)))
        for i in range(n):
            a, b = x0 + (x1 - x0) * i / n, x0 + (x1 - x0) * (i + 1) / n
            ya, yb = ground.height(a), ground.height(b)
            ang = math.atan2(yb - ya, b - a)
            length = math.hypot(b - a, yb - ya)
            # The plank's top lies on the surface: its centre half a thickness below it.
            cx, cy = (a + b) / 2 + 0.03 * math.sin(ang), (ya + yb) / 2 - 0.03 * math.cos(ang)
            out.append(box(f"Kicker {k + 1} Plank {i + 1}", cx, cy, length + 0.02, 0.06, math.degrees(ang), planks))
    for k, (x0, y0, x1, y1, floor, ledge) in enumerate(track.ledges):
        if ledge:
            n = max(1, int(math.ceil((x1 - x0) / 1.0)))
            for i in range(n):
                a, b = x0 + (x1 - x0) * i / n, x0 + (x1 - x0) * (i + 1) / n
                top = y0 + (y1 - y0) * ((a + b) / 2 - x0) / (x1 - x0) - 0.45
                if top - floor > 0.05:
                    out.append(box(f"Ledge {k + 1} Block {i + 1}", (a + b) / 2, (top + floor) / 2, b - a, top - floor, 0.0, blocks, 1.2))
        else:
            n = max(2, int((x1 - x0) / 2.5) + 1)
            for i in range(n):
                x = x0 + 0.2 + (x1 - x0 - 0.4) * i / (n - 1)
                top = y0 + (y1 - y0) * (x - x0) / (x1 - x0) - 0.12
                if top - floor > 0.05:
                    out.append(box(f"Rail {k + 1} Post {i + 1}", x, (top + floor) / 2, 0.08, top - floor, 0.0, posts, 0.08))
    return out


def dress(doc: dict, track, marks: list, env: int, profile: str, rng: random.Random) -> None:
    points = track.points
    cave = profile == "cave"
    rooftops = profile == "rooftops"
    setting = CAVE if cave else dict(SETTINGS[env], **ROOFTOPS) if rooftops else SETTINGS[env]
    ground = Ground(points)
    x_end = doc["finish"]["position"][0] + 40.0
    low = min(y for _, y in points)
    high = max(y for _, y in points)

    terrain = doc["terrain"][0]
    terrain["material"] = setting["earth"]
    terrain["surfaceMaterial"] = setting["surface"]
    # The peaks' high shapes are bare rock on top.
    if env == 4 and profile in ("ridge", "climb", "steps"):
        terrain["surfaceMaterial"] = "Terrain/rock"
    terrain["PolygonMesh"] = {"Extrude": GROUND_DEPTH, "Elevation": 1}

    backdrop = []
    if cave:
        # The roof follows the ground 7 to 9 m above it; the walls close off the sky behind.
        roof = [(x, max(ground.height(x) + 7.5, high - 2.0) + 1.2 * math.sin(x / 9.0)) for x in range(-40, int(x_end) + 60, 4)]
        top = high + 40.0
        pts = [[r3(x), r3(y)] for x, y in reversed(roof)] + [[-40, r3(top)], [r3(roof[-1][0]), r3(top)]]
        pts = [pts[-1]] + pts[:-1]
        backdrop.append({"name": "Cave Roof", "position": [0, 0, -1.2], "Points": pts,
                         "material": "Backdrop/cave_roof", "surfaceMaterial": "Backdrop/cave_roof",
                         "PolygonMesh": {"Extrude": GROUND_DEPTH + 2}})
        wall = [(x, high + 30.0) for x in range(-60, int(x_end) + 80, 20)]
        backdrop.append(layer_polygon("Cave Wall", wall, low - 40.0, 30.0, "Backdrop/cave_wall"))
    else:
        for i, (depth, height, material, kind) in enumerate(setting["layers"]):
            spread = depth * 0.9
            base = low - 2.0 + (high - low) * 0.5
            top = outline(kind, -spread - 60.0, x_end + spread, base, height, rng)
            backdrop.append(layer_polygon(f"Backdrop {i + 1}", top, low - 60.0, depth, material))
            if kind == "peaks":
                backdrop += snow_caps(top, base, height, depth)
    doc["backdrop"] = backdrop

    decor = doc.get("decoration", [])
    decor += built_features(track, ground, BUILT_CAVE if cave else BUILT_ROOFTOPS if rooftops else BUILT[env])
    taken = []  # (x0, x1, z-band) of props placed

    def free(x: float, w: float, band: int) -> bool:
        return all(b != band or x + w / 2 < a0 or x - w / 2 > a1 for a0, a1, b in taken)

    def place(kind: str, x: float, z: float, scale: float, band: int, name: str) -> bool:
        w = WIDTH[kind] * scale
        if not free(x, w, band) or not ground.level_enough(x, w / 2):
            return False
        taken.append((x - w / 2, x + w / 2, band))
        decor.append(prop(kind, x, ground.height(x), z, scale, name))
        return True

    # The gates: the start over the start, the finish over the finish volume.
    start_x = doc["start"][0]
    finish_x = doc["finish"]["position"][0]
    decor.append(prop("gate", start_x + 1.0, ground.height(start_x + 1.0), 0.0, 1.0, "Start Gate"))
    decor.append(prop("gate", finish_x, ground.height(finish_x), 0.0, 1.0, "Finish Gate"))
    taken += [(start_x - 1.0, start_x + 3.0, 0), (finish_x - 2.0, finish_x + 2.0, 0)]

    # Stands by the big jump and flags at its lip; lamps along rails where people build them.
    for token, x in marks:
        if token in ("B", "BM", "B2", "B3"):
            place("stand", x + 4.0, 9.0, 1.0, 2, "Stand")
            place("flag", x - 1.0, 3.0, 1.0, 1, "Flag")
        if token in ("r", "l") and (env == 3 or cave or rooftops):
            place("lamp", x + 2.0, 2.5, 1.0, 1, "Lamp")
    if env == 3 and not cave and not rooftops:
        for i in range(3):
            place("barn", rng.uniform(20, x_end - 20), rng.uniform(9.5, 11.5), rng.uniform(0.9, 1.2), 3, f"Barn {i + 1}")

    kinds = setting["props"]
    x = 6.0
    n = 0
    while x < x_end:
        kind = rng.choice(kinds)
        if kind == "barn":
            kind = "hay"
        band = rng.choice([1, 2, 3])
        z = {1: rng.uniform(2.5, 4.0), 2: rng.uniform(5.0, 7.5), 3: rng.uniform(8.5, 11.5)}[band]
        if place(kind, x, z, rng.uniform(0.8, 1.3), band, f"{kind.capitalize()} {n + 1}"):
            n += 1
        x += rng.uniform(4.0, 11.0)
    doc["decoration"] = decor
