#!/usr/bin/env python3
"""Writes the level files of the catalogue: content/levels/<levelFileName>.json, one a level.

Each level is built from its own seed (the CRC-32 of its identifier, so the same level always
comes out the same) as one ground polygon ridden left to right: a start flat, a run of sections
chosen and sized by the level's world (the number its identifier ends in: 1 is gentle rollers
and small tables, 5 is big gaps, drops, long rails and ledges on steeper shapes), the features
its three target lines ask for (a rail or ledge for a grind, a manual pad for a manual, a jump
with the airtime for its spins, flips and air tricks), the sign, the finish and a run-out that
ends in a wall. The sky is the level's environment.

The jumps are shaped for the speed a rider carries who pumps up to the level's riding speed on
flats and down slopes and lets go on the way up a ramp (the ride tools/levelgen/check_levels.py
drives): the generator follows that speed through the level and sizes every lip and landing by
it, landing ramps long enough to take a rider a little faster or slower than planned.

    python3 tools/levelgen/levelgen.py            # write every level
    python3 tools/levelgen/levelgen.py 1_starter  # write some, by file name or identifier
    python3 tools/levelgen/levelgen.py --check    # exit 1 if a committed file differs
"""
from __future__ import annotations

import argparse
import json
import math
import random
import re
import sys
import zlib
from dataclasses import dataclass, field
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import designs  # noqa: E402
import scenery  # noqa: E402
import tutorials  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
CATALOGUE = ROOT / "content" / "catalogue.json"
LEVELS = ROOT / "content" / "levels"

GRAVITY = 18.0
DRAG = 0.12            # the bike body's linear drag, per second
STEP = 0.25            # spacing of the ground's points along x
MAX_RIDE_SLOPE = math.tan(math.radians(31))  # the wheels' rays hold the ground up to about 35 degrees
# Over a crest of radius R a coasting bike leaves the ground at sqrt(GRAVITY * R): 18 m keeps it
# down to 18 m/s, above any riding speed, so it flies only where the rider lets go into a lip.
CREST_RADIUS = 18.0
# A carry gap is planned for this share of the riding speed (what a rider who lets go at the
# foot of the kicker keeps: the transition costs more than the climb), its knuckle this share of
# the landing ramp's length short of the planned landing (an ordinary gap: half).
CARRY_SPEED = 0.88
CARRY_KNUCKLE = 0.2
# The beam over a carry gap clears a flight this much faster than planned, by the rider's height.
CARRY_BEAM_SPEED = 1.2
RIDER_HEIGHT = 1.9
# How far under the planned flight a landing ramp's knuckle stands.
KNUCKLE_CLEARANCE = 0.6
# The step down onto a manual pad.
PAD_STEP = 0.35
# The steepest gradient of the slow rise and fall a level's shape adds between sections: going
# down no steeper than drag holds the speed at, going up as steep as a pumping rider climbs
# without losing its speed (well under a kicker's slope, so no rider takes it for one).
TREND_SLOPE = 0.09
CLIMB_SLOPE = 0.17
# The climb that takes back the speed a roll-down or a big landing gave: steep enough that the
# landing reads as a dip the ground comes back out of, under a kicker's slope.
SETTLE_SLOPE = math.tan(math.radians(13))
TROUGH_RADIUS = 4.0
# The curve at the foot of a landing ramp, out to level ground.
LANDING_TROUGH = 12.0

# The first levels of world 1 have a big jump of this much air only.
FIRST_LESSONS = 5
FIRST_LESSON_AIR = 0.8
FIRST_TABLE_AIR = 0.15

GRIND_TRICKS = {4, 5, 6, 7, 8}
MANUAL_TRICKS = {9, 10}
# Air tricks that turn the bike or the bars more than once take longer: the count of turns.
TURNS = {24: 1, 25: 2, 26: 3, 27: 4, 28: 5, 29: 1, 30: 2, 31: 3, 32: 4, 33: 5,
         34: 1, 35: 2, 36: 3, 37: 4, 38: 5, 39: 1, 40: 2, 41: 3, 42: 4, 43: 5}


def riding_speed(world: int) -> float:
    """The speed the paced rider keeps on the flat, by world."""
    return 12.0 + 0.75 * (world - 1)


def world_of(identifier: str) -> int:
    return int(identifier.rsplit("_", 1)[1])


def place_in_world(identifier: str) -> int:
    """The level's place in its world's list (1 for the first), in catalogue order."""
    world = world_of(identifier)
    same = [k for k in catalogue() if world_of(k) == world]
    return same.index(identifier) + 1


# --- What the target lines ask of the track ---------------------------------------------------

@dataclass
class Needs:
    grind: bool = False
    manual: bool = False
    manual_after_air: bool = False   # a line lands an air trick into a manual
    airtime: float = 0.0             # seconds of air the hardest air segment wants


def segment_airtime(seg: dict) -> float:
    """Seconds of air to plan for one air segment of a target line: a base for the take-off and
    landing, and a share for each spin, flip and turn of the bike or the bars."""
    tricks = [t for t in seg.get("tricks", []) if t not in GRIND_TRICKS | MANUAL_TRICKS]
    spins = seg.get("numSpins", 0)
    flips = seg.get("numBackflips", 0) + seg.get("numFrontflips", 0)
    if not tricks and not spins and not flips:
        return 0.0
    turns = sum(TURNS.get(t, 1) for t in tricks)
    return 0.45 + 0.25 * spins + 0.35 * flips + 0.15 * turns


def needs_of(level: dict) -> Needs:
    n = Needs()
    for i in (1, 2, 3):
        line = level.get(f"targetTrick{i}", [])
        kinds = []
        for seg in line:
            ids = set(seg.get("tricks", []))
            # One segment can hold a grind and a manual together: both are needed.
            n.grind |= bool(ids & GRIND_TRICKS)
            n.manual |= bool(ids & MANUAL_TRICKS)
            if ids & GRIND_TRICKS:
                kinds.append("grind")
            elif ids & MANUAL_TRICKS:
                kinds.append("manual")
            else:
                n.airtime = max(n.airtime, segment_airtime(seg))
                kinds.append("air")
        for a, b in zip(kinds, kinds[1:]):
            if a == "air" and b == "manual":
                n.manual_after_air = True
    return n


# --- The ground, built left to right ----------------------------------------------------------

def r3(v: float) -> float:
    return round(v, 3)


@dataclass
class Jump:
    lip: tuple
    landing: tuple
    peak: float
    airtime: float


@dataclass
class Track:
    world: int
    points: list = field(default_factory=list)
    pads: list = field(default_factory=list)
    rails: list = field(default_factory=list)
    posts: list = field(default_factory=list)
    pits: list = field(default_factory=list)
    beams: list = field(default_factory=list)   # (x, y, w, h) crash boxes over carry gaps
    ramps: list = field(default_factory=list)   # (x0, x1) of each kicker's face, for its planks
    ledges: list = field(default_factory=list)  # (x0, y0, x1, y1, ground y) under each ledge
    jumps: list = field(default_factory=list)
    decor: list = field(default_factory=list)
    speed: float = 0.0
    speed_before_ramp: float = 0.0
    heading: float = 0.0

    @property
    def x(self) -> float:
        return self.points[-1][0]

    @property
    def y(self) -> float:
        return self.points[-1][1]

    def add(self, x: float, y: float) -> None:
        px, py = self.points[-1]
        if x <= px + 1e-6:
            raise ValueError(f"ground runs backwards at x={x}")
        self.points.append((r3(x), r3(y)))

    def coast(self, length: float, drop: float = 0.0, pumped: bool = True) -> None:
        """The paced rider's speed over a stretch that falls by drop (negative rises): pumped
        back up to the riding speed, or not (the way up a kicker)."""
        v2 = self.speed ** 2 + 2 * GRAVITY * drop
        v = math.sqrt(max(v2, 1.0))
        v *= math.exp(-DRAG * length / max(v, 1.0))
        self.speed = max(v, riding_speed(self.world)) if pumped else v

    def flat(self, length: float) -> None:
        self.add(self.x + length, self.y)
        self.coast(length)

    def ease(self, length: float, rise: float) -> None:
        """A cosine change of height: level at both ends, steepest in the middle."""
        x0, y0 = self.x, self.y
        n = max(2, int(round(length / STEP)))
        for i in range(1, n + 1):
            s = i / n
            self.add(x0 + length * s, y0 + rise * (1 - math.cos(math.pi * s)) / 2)
        self.coast(length, -rise)

    def roller(self, length: float, height: float) -> None:
        """A bump to pump through, made of circular arcs: a tight trough, a wide crest of at least
        CREST_RADIUS (so a bike at riding speed stays on the ground over it unless the rider lets
        go into a take-off) and a tight trough again. The height is cut to what that crest and a
        trough of TROUGH_RADIUS allow over the length."""
        half = length / 2
        # The arcs meet at the slope theta: (r + R) sin(theta) = half, (r + R)(1 - cos) = height.
        theta = 2 * math.atan(2 * height / length)
        if half / math.sin(theta) < CREST_RADIUS + TROUGH_RADIUS:
            theta = math.asin(half / (CREST_RADIUS + TROUGH_RADIUS))
        total = half / math.sin(theta)
        crest = max(CREST_RADIUS, total - TROUGH_RADIUS * 2)
        trough = total - crest
        self.arc(trough, theta)
        self.arc(crest, -theta)
        self.arc(trough, 0.0)
        self.coast(length)

    def arc(self, radius: float, to_heading: float) -> None:
        """A circular arc from the ground's heading to to_heading (radians, + climbs): turning
        up is a trough, turning down a crest."""
        h0 = self.heading
        turn = to_heading - h0
        if abs(turn) < 1e-9:
            return
        n = max(2, int(math.ceil(abs(turn) * radius / STEP)))
        sign = 1.0 if turn > 0 else -1.0
        # The centre of the arc is to the left of the heading for a trough, the right for a crest.
        x0, y0 = self.x, self.y
        cx, cy = x0 - sign * radius * math.sin(h0), y0 + sign * radius * math.cos(h0)
        for i in range(1, n + 1):
            h = h0 + turn * i / n
            self.add(cx + sign * radius * math.sin(h), cy - sign * radius * math.cos(h))
        self.heading = to_heading

    def line(self, length: float) -> None:
        n = max(1, int(math.ceil(length / (STEP * 4))))
        x0, y0 = self.x, self.y
        for i in range(1, n + 1):
            self.add(x0 + length * math.cos(self.heading) * i / n, y0 + length * math.sin(self.heading) * i / n)

    def ramp_up(self, height: float, angle_deg: float) -> float:
        """A circular transition from level to a lip at angle; returns the lip's x."""
        th = math.radians(angle_deg)
        radius = height / (1 - math.cos(th))
        run = radius * math.sin(th)
        x0, y0 = self.x, self.y
        n = max(3, int(round(run / STEP)))
        for i in range(1, n + 1):
            a = th * i / n
            self.add(x0 + radius * math.sin(a), y0 + radius * (1 - math.cos(a)))
        self.coast(run, -height, pumped=False)
        self.ramps.append((x0, self.x))
        return self.x

    def jump(self, airtime: float, lip_height: float, angle_deg: float, table: bool,
             pit_depth: float = 0.0, carry: bool = False, run_out: bool = False) -> Jump:
        """A kicker, a gap (or a table top) and a landing ramp shaped to the planned flight.

        A carry gap is planned for the full riding speed, met unpumped: its knuckle stands just
        short of where that flight comes down, so a rider who pumps up the kicker or holds the
        pump in the air (which pushes the bike down) comes up short, into the pit."""
        base = self.y
        # The flight is planned for a rider a little slower than the riding speed: one who comes
        # faster lands further down the ramp, where a slower one would land short in the gap.
        v_in = min(self.speed, riding_speed(self.world)) * (CARRY_SPEED if carry else 0.88)
        self.speed_before_ramp = self.speed
        lip_x = self.ramp_up(lip_height, angle_deg)
        lip_y = self.y
        v = math.sqrt(max(v_in * v_in - 2 * GRAVITY * lip_height, 4.0))
        th = math.radians(angle_deg)
        vx, vy = v * math.cos(th), v * math.sin(th)
        # Where the planned flight comes down after the airtime asked for (never short of the
        # flight back to lip height).
        t = max(airtime, 2 * vy / GRAVITY + 0.1)
        fall = GRAVITY * t * t / 2 - vy * t
        land_x = lip_x + vx * t
        land_y = lip_y - fall
        # The landing ramp: a cosine from a knuckle at lip height down 2 * fall, its middle at
        # the planned landing, as steep as the flight comes down there but no steeper than the
        # wheels hold.
        # The landing ramp: a cosine from a knuckle just under the flight down to below the
        # planned landing, its middle (steepest) at the landing. The knuckle starts halfway
        # along the flight and moves back (and up, staying under the flight) until the ramp is
        # no steeper than the wheels hold. A carry gap's knuckle stays further along, so a
        # rider who comes up short meets its face.
        share = 0.7 if carry else 0.5
        knuckle_x = lip_x + share * (land_x - lip_x)
        while True:
            tk = (knuckle_x - lip_x) / vx
            knuckle_y = min(lip_y + vy * tk - GRAVITY * tk * tk / 2 - KNUCKLE_CLEARANCE, lip_y)
            drop = 2 * (knuckle_y - land_y)
            length = 2 * (land_x - knuckle_x)
            if drop <= 0.0 or math.pi * drop / (2 * length) <= MAX_RIDE_SLOPE or knuckle_x <= lip_x + 1.0:
                break
            knuckle_x -= 0.25
        if drop < 0.5:
            drop, length = 0.5, max(length, 6.0)
        gap_floor = min(base - pit_depth, knuckle_y - 0.6)
        if table or knuckle_x < lip_x + 2.0:
            # The deck runs on at lip height to the knuckle, then steps down onto the ramp.
            self.add(knuckle_x, lip_y)
            if knuckle_y < lip_y - 0.02:
                self.add(knuckle_x + 0.1, knuckle_y)
        else:
            self.add(lip_x + 0.4, gap_floor)
            self.add(knuckle_x - 1.2, gap_floor)
            self.add(knuckle_x, knuckle_y)
            self.pits.append(((lip_x + knuckle_x) / 2, gap_floor, knuckle_x - lip_x - 1.6))
        if carry:
            # A beam over the gap where the planned flight is back at lip height: a rider who
            # comes much faster than planned (pumping everything, never letting off) flies
            # higher there and hits it.
            dx = 2 * vx * vy / GRAVITY
            vf = v * CARRY_BEAM_SPEED
            fx, fy = vf * math.cos(th), vf * math.sin(th)
            tb = dx / fx
            bottom = lip_y + fy * tb - GRAVITY * tb * tb / 2 + RIDER_HEIGHT
            self.beams.append((lip_x + dx, bottom + 1.5, 0.6, 3.0))
        approach = self.speed_before_ramp
        if run_out:
            self.landing_run_out(length, drop)
            drop = knuckle_y - self.y
        else:
            self.ease(length, -drop)
        # A rider who comes in faster than planned (after a long roll-down the paced rider only
        # stops pumping, it never brakes) flies past the ramp: keep the ground after it flat
        # until that flight is down, so it never lands on the next feature.
        vf = math.sqrt(max(approach * approach - 2 * GRAVITY * lip_height, 4.0)) * 1.05
        vfx, vfy = vf * math.cos(th), vf * math.sin(th)
        tf = (vfy + math.sqrt(vfy * vfy + 2 * GRAVITY * drop)) / GRAVITY
        if lip_x + vfx * tf + 6.0 > self.x:
            self.add(lip_x + vfx * tf + 6.0, self.y)
        self.speed = approach
        self.coast(self.x - lip_x, base - self.y)
        peak = lip_y + vy * vy / (2 * GRAVITY)
        j = Jump((lip_x, lip_y), (land_x, land_y), peak, t)
        self.jumps.append(j)
        return j

    def landing_run_out(self, length: float, drop: float) -> None:
        """A landing ramp that comes down like the cosine one as far as the planned landing (its
        steepest point), runs on at that slope a little way for a rider who flies further, then
        curves out to level: it ends much less far below the landing than a whole cosine would,
        so a big jump reads as a landing, not a cliff."""
        x0, y0 = self.x, self.y
        half = length / 2
        n = max(2, int(round(half / STEP)))
        for i in range(1, n + 1):
            s = 0.5 * i / n
            self.add(x0 + length * s, y0 - drop * (1 - math.cos(math.pi * s)) / 2)
        self.heading = -math.atan(math.pi * drop / (2 * length))
        self.line(0.3 * half)
        self.arc(LANDING_TROUGH, 0.0)
        self.coast(self.x - x0, y0 - self.y)

    def trend(self, rise: float) -> None:
        """A long, gentle rise or fall between sections, no steeper than TREND_SLOPE down and
        CLIMB_SLOPE up. Going down that gently, drag takes about what the slope gives, so the
        rider's speed holds; going up, the rider pumps its way up the climb."""
        length = max(math.pi * abs(rise) / (2 * (CLIMB_SLOPE if rise > 0 else TREND_SLOPE)), 10.0)
        v = self.speed
        self.ease(length, rise)
        self.speed = max(v, riding_speed(self.world)) if rise < 0 else self.speed

    def settle(self) -> None:
        """After a roll-down the paced rider comes much faster than the riding speed (it stops
        pumping but never brakes): a long gentle climb, under the kicker slope, brings it back
        near the speed the next jump is shaped for."""
        target = riding_speed(self.world) * 1.08
        if self.speed <= target * 1.05:
            return
        rise = (self.speed ** 2 - target ** 2) / (2 * GRAVITY)
        self.ease(max(math.pi * rise / (2 * SETTLE_SLOPE), 6.0), rise)
        self.speed = max(self.speed, target)

    def drop(self, height: float, steepness: float) -> None:
        """A roll-down: over a wide crest (the bike stays down), a straight slope (steepness is
        its gradient, under the wheels' limit) and a trough back to level."""
        a = math.atan(min(steepness, MAX_RIDE_SLOPE))
        radii = CREST_RADIUS + 8.0
        while radii * (1 - math.cos(a)) > height * 0.9:
            a *= 0.9
        self.arc(CREST_RADIUS, -a)
        self.line((height - radii * (1 - math.cos(a))) / math.sin(a))
        self.arc(8.0, 0.0)
        self.coast(height / math.tan(a) + 8.0, height)

    def ledge_drop(self, height: float) -> None:
        """A drop off the end of a flat deck: a sharp edge, then a landing ramp down to the lower
        ground whose steepest middle lies under the flight of a rider at riding speed."""
        v = max(self.speed, riding_speed(self.world))
        x0, y0 = self.x, self.y
        step = 0.6
        self.add(x0 + 0.3, y0 - step)
        mid_drop = step + (height - step) / 2
        x_mid = v * math.sqrt(2 * mid_drop / GRAVITY)
        length = max(2 * (x_mid - 0.3), math.pi * (height - step) / (2 * MAX_RIDE_SLOPE), 6.0)
        self.ease(length, -(height - step))
        t = math.sqrt(2 * mid_drop / GRAVITY)
        self.speed = v
        self.coast(length, height)
        self.jumps.append(Jump((x0, y0), (x0 + x_mid, y0 - mid_drop), y0, t))

    def step_up(self, height: float) -> None:
        """A kicker onto a deck higher than where it starts: only a rider who carries speed into
        it (and lets go) reaches the deck; one short of it hits the deck's face."""
        v = max(self.speed, riding_speed(self.world)) * 0.9
        lip_h = height + 0.6
        lip_x = self.ramp_up(lip_h, 30)
        th = math.radians(30)
        vv = math.sqrt(max(v * v - 2 * GRAVITY * lip_h, 4.0))
        vx, vy = vv * math.cos(th), vv * math.sin(th)
        # The deck starts where the planned flight comes back down to 0.6 m above the deck.
        t = (vy + math.sqrt(vy * vy + 2 * GRAVITY * 0.6)) / GRAVITY
        deck_x = lip_x + vx * t * 0.55
        base = self.y - lip_h
        self.add(lip_x + 0.4, base)
        self.add(deck_x - 0.4, base)
        self.pits.append(((lip_x + deck_x) / 2, base, deck_x - lip_x - 1.0))
        self.add(deck_x, base + height)
        self.heading = 0.0
        self.add(deck_x + 8.0 + vx * t, base + height)
        self.speed = vv
        self.coast(self.x - lip_x, 0.0)
        self.jumps.append(Jump((lip_x, self.y + 0.6), (lip_x + vx * t, base + height),
                               self.y + 0.6 + vy * vy / (2 * GRAVITY), t))

    def manual_pad(self, length: float) -> None:
        """A manual pad just below a small step down: the wheels leave the deck for a moment and
        come down on the pad (rolling onto a pad does not count as being on it)."""
        x0, y0 = self.x, self.y
        self.flat(2.0)
        self.add(self.x + 0.08, y0 - PAD_STEP)
        low = y0 - PAD_STEP
        self.flat(length + 2.0)
        a, b = x0 + 2.08, x0 + 2.08 + length
        self.pads.append([[a, low], [a + 0.4, low + 0.03], [b - 0.4, low + 0.03], [b, low],
                          [b, low - 0.5], [a, low - 0.5]])

    def rail(self, length: float, fall_per_metre: float, ledge: bool) -> None:
        """A small kicker onto a bar that runs down beside the ground; a post stands under its
        near end, where a rider who misses it is still in the air."""
        lip_x = self.ramp_up(0.55, 22)
        lip_y = self.y
        self.add(lip_x + 0.2, lip_y - 0.55)
        run_out = max(length + 4.0, 10.0)
        self.add(lip_x + 0.2 + run_out, lip_y - 0.55)
        self.coast(run_out, 0.55)
        x0, x1 = lip_x + 0.4, lip_x + 0.4 + length
        y0 = lip_y
        y1 = y0 - fall_per_metre * length
        thickness = 0.45 if ledge else 0.12
        self.rails.append({"name": "Ledge" if ledge else "Rail", "from": [r3(x0), r3(y0)],
                           "to": [r3(x1), r3(y1)], "thickness": thickness})
        self.ledges.append((x0, y0, x1, y1, lip_y - 0.55, ledge))
        self.posts.append((x0 + 0.8, lip_y - 0.55 + 0.1))


# --- Building a level from its design -----------------------------------------------------------

def build(identifier: str, level: dict) -> dict:
    world = world_of(identifier)
    rng = random.Random(zlib.crc32(identifier.encode()))
    needs = needs_of(level)
    t = Track(world=world, points=[(-10.0, 0.0)])
    t.speed = 0.0
    t.add(18.0, 0.0)
    t.speed = riding_speed(world)
    # The most air a single big jump gives, by world. Air is paid for in height (the fall grows
    # with the square of the time), so one big jump never takes more than a medium drop; the
    # levels whose idea is long air stack two or three of them instead of one cliff.
    stacked = any(tok in ("B2", "B3") for tok in designs.DESIGNS[identifier][1].split())
    max_air = ({1: 1.0, 2: 1.1, 3: 1.2, 4: 1.3, 5: 1.4} if stacked else
               {1: 0.9, 2: 0.95, 3: 1.0, 4: 1.05, 5: 1.1})[world]
    lip_scale = 0.8 + 0.15 * world
    # The big jump's air is set by the world, whatever the targets ask (they are set from what
    # the skilled rider does on the level, so they must not shape it in turn). From world 2 on
    # it is 80 to 100 % of the world's most, fixed by the level's name, so not every level
    # drops as far off it.
    big_airtime = max_air
    if world > 1:
        big_airtime *= 0.85 + 0.15 * (zlib.crc32(b"air " + identifier.encode()) % 101) / 100
    if world == 1 and place_in_world(identifier) <= FIRST_LESSONS:
        # The first levels teach: their big jump stays low enough that a rider who holds the
        # pump through it (and is pulled down hard in the air) still lands it.
        big_airtime = FIRST_LESSON_AIR
    profile, _ = designs.shape_of(identifier)
    tokens = designs.sections_of(identifier, needs)
    # The height the level's shape asks for before each section and at the sign, from the start's.
    # Every jump lands lower than it takes off, so the trend between sections makes up the
    # difference too: the level's outline is its shape, not a staircase of landings.
    rise = trend_heights(profile, world, len(tokens) + 1)
    # From world 3 on every gap is a carry gap (the big jump where a level has none): none of
    # them lets a rider who never lets go of the pump across.
    carry = set()
    if world >= 3:
        carry = {i for i, tok in enumerate(tokens) if tok == "G"}
        if not carry:
            carry = {next((i for i, tok in enumerate(tokens) if is_big(tok)), -1)}
    # The gaps between buildings go down to the street; elsewhere a gap's pit deepens by world.
    deep = 5.0 if profile == "rooftops" else 0.5 + 0.35 * world
    marks = []  # (section, x where it starts), for the scenery
    for index, token in enumerate(tokens):
        if index > 0 and abs(rise[index] - t.y) > 0.05:
            t.trend(rise[index] - t.y)
        marks.append((token, t.x))
        if token.startswith("R"):
            for _ in range(int(token[1:])):
                t.roller(rng.uniform(8.0, 10.0), 0.35 + 0.05 * world)
            t.flat(4.0)
        elif token == "F":
            # A long flat: drag takes the speed that pumping on level ground cannot hold, so
            # two rollers at its end give it back before whatever comes next.
            t.flat(rng.uniform(14, 20))
            for _ in range(2):
                t.roller(rng.uniform(8.0, 9.0), 0.35 + 0.05 * world)
            t.flat(4.0)
        elif token == "T":
            # World 1's tables give the air a first table trick needs.
            air = rng.uniform(0.5, 0.65) + (FIRST_TABLE_AIR if world == 1 else 0.0)
            t.jump(air, 0.9 * lip_scale, rng.uniform(20, 24), table=True, run_out=True)
            t.flat(6.0)
        elif token == "G":
            t.jump(rng.uniform(0.6, 0.75) + 0.05 * world, 1.1 * lip_scale, rng.uniform(24, 28),
                   table=False, pit_depth=deep if world >= 3 or profile == "rooftops" else 0.0,
                   carry=index in carry, run_out=True)
            t.flat(6.0)
        elif token.startswith("P"):
            # A pump climb: rollers on the way up, each followed by a short rise no steeper than
            # a roller's side, so the rider pumps its way up without taking any for a kicker.
            for _ in range(int(token[1:])):
                t.roller(rng.uniform(8.0, 9.5), 0.35 + 0.05 * world)
                t.ease(8.0, 0.6 + 0.08 * world)
            t.flat(4.0)
        elif token.startswith("W"):
            # Step-downs: a flight of medium drops off deck edges, each deck lower than the last.
            for _ in range(int(token[1:])):
                t.flat(5.0)
                t.ledge_drop(1.4 + 0.3 * world)
            t.flat(6.0)
        elif token == "Q":
            # A bank: a tall, steep kicker onto a deck at its own height. It throws the rider up
            # more than along, and the deck steps down onto a landing ramp.
            t.flat(4.0)
            t.jump(0.0, 1.6 + 0.25 * world, 32 + min(world, 3), table=True, run_out=True)
            t.flat(6.0)
        elif is_big(token):
            if world == 1 and index > 0:
                # World 1's riding speed leaves little to spare: whatever came before, a roller
                # and a flat to pump back up to it before the big jump.
                t.roller(rng.uniform(8.0, 9.0), 0.4)
                t.flat(8.0)
            count = int(token[1:]) if token[1:].isdigit() else 1
            for k in range(count):
                if k:
                    # Stacked big airs: the climb between them takes back the last one's speed.
                    t.settle()
                    t.flat(8.0)
                t.jump(big_airtime, 1.3 * lip_scale, 28 + world, table=world < 2,
                       pit_depth=deep if world >= 3 else 0.0, carry=index in carry and k == 0,
                       run_out=True)
            if token == "BM":
                t.manual_pad(rng.uniform(7, 9) + world)
            t.flat(6.0)
        elif token == "D":
            t.drop(rng.uniform(1.5, 2.5) + 0.4 * world, 0.3 + 0.05 * world)
            t.flat(6.0)
        elif token == "L":
            t.flat(4.0)
            t.ledge_drop(2.0 + 0.6 * world)
            t.flat(6.0)
        elif token == "S":
            t.flat(4.0)
            t.step_up(0.6 + 0.15 * world)
            t.flat(4.0)
        elif token == "M":
            t.flat(4.0)
            t.manual_pad(rng.uniform(7, 9) + world)
        elif token in ("r", "l"):
            t.flat(4.0)
            t.rail(rng.uniform(6, 8) + 2.0 * world, rng.uniform(0.01, 0.03) + 0.01 * world,
                   ledge=token == "l")
            t.flat(4.0)
        else:
            raise ValueError(f"{identifier}: unknown section {token!r}")
        t.settle()
    if abs(rise[-1] - t.y) > 0.05:
        t.trend(rise[-1] - t.y)
    # Sign, finish and run-out.
    t.flat(10.0)
    sign_x = t.x
    sign_y = t.y
    t.flat(25.0)
    finish_x, finish_y = t.x, t.y
    t.flat(110.0)
    wall_x, wall_y = t.x, t.y
    bottom = min(p[1] for p in t.points) - 8.0
    ground = list(t.points) + [(wall_x, wall_y + 5.0), (wall_x + 2, wall_y + 5.0),
                               (wall_x + 2, bottom), (-10.0, bottom)]
    doc = to_document(level, t, ground, (sign_x, sign_y), (finish_x, finish_y), needs)
    doc = {"name": doc.pop("name"), "idea": designs.DESIGNS[identifier][0], **doc}
    scenery.dress(doc, t, marks, int(level["levelWorld"]), profile, rng)
    return doc


def is_big(token: str) -> bool:
    """The big jump: B, BM (into a manual pad), B2 or B3 (two or three stacked big airs)."""
    return token in ("B", "BM", "B2", "B3")


def trend_heights(profile: str, world: int, n: int) -> list:
    """The height the level's shape asks for at n points from the first section to the sign,
    relative to the start: the slow rise and fall under the features. World 1 stays gentle."""
    amp = 2.5 if world == 1 else 3.0 + 2.0 * world
    out = []
    for i in range(n):
        p = i / max(n - 1, 1)
        h = {"climb": 1.2 * amp * p, "descend": -2.5 * amp * p,
             "valley": -1.5 * amp * math.sin(math.pi * p), "ridge": amp * math.sin(math.pi * p),
             "rolling": 0.8 * amp * math.sin(2 * math.pi * p), "steps": -2.0 * amp * p,
             "cave": -0.5 * amp * p}.get(profile, 0.0)
        out.append(h)
    return out


def shape(extrude: float = 2, elevation: float = 1, collider: bool = False) -> dict:
    d = {"Extrude": extrude, "Elevation": elevation}
    if collider:
        d = {"GenerateFront": False, "GenerateBack": False, **d}
    return d


def to_document(level: dict, t: Track, ground: list, sign: tuple, finish: tuple, needs: Needs) -> dict:
    doc = {
        "name": level["levelName"],
        "skyType": int(level["levelWorld"]),
        "start": [0, 0.3],
        "terrain": [{
            "name": "Ground",
            "Points": [[r3(x), r3(y)] for x, y in ground],
            "SmoothAngle": 35,
            "PolygonMesh": shape(),
            "PolygonCollider": shape(collider=True),
        }],
    }
    if t.pads:
        doc["manualPads"] = [{"name": f"Manual Pad {i + 1}",
                              "Points": [[r3(x), r3(y)] for x, y in pad],
                              "PolygonMesh": shape(), "PolygonCollider": shape(collider=True)}
                             for i, pad in enumerate(t.pads)]
    if t.rails:
        doc["rails"] = [dict(r, name=f"{r['name']} {i + 1}") for i, r in enumerate(t.rails)]
    if t.posts:
        doc["crashObjects"] = [{"name": f"Post {i + 1}", "position": [r3(x), r3(y)], "size": [0.15, 0.2]}
                               for i, (x, y) in enumerate(t.posts)]
    if t.beams:
        doc.setdefault("crashObjects", []).extend(
            {"name": f"Beam {i + 1}", "position": [r3(x), r3(y)], "size": [w, h]} for i, (x, y, w, h) in enumerate(t.beams))
    if t.pits:
        doc["crashVolumes"] = [{"name": f"Pit {i + 1}", "position": [r3(x), r3(y + 0.15)],
                                "size": [r3(max(w, 0.5)), 0.3]} for i, (x, y, w) in enumerate(t.pits)]
    # Slow motion over the jumps with the most air: the biggest, and any of a second or more.
    if t.jumps:
        biggest = max(t.jumps, key=lambda j: j.airtime)
        slow = [j for j in t.jumps if j is biggest or j.airtime >= 1.0]
        zones = []
        for i, j in enumerate(slow):
            x0, x1 = j.lip[0] - 2.0, j.landing[0] + 1.0
            y0, y1 = min(j.lip[1], j.landing[1]) - 1.0, j.peak + 2.5
            zones.append({"name": f"Slow Motion Zone {i + 1}", "position": [r3((x0 + x1) / 2), r3((y0 + y1) / 2)],
                          "size": [r3(x1 - x0), r3(y1 - y0)]})
        doc["slowMotionZones"] = zones
    doc["sign"] = {"name": "Sign", "position": [r3(sign[0]), r3(sign[1] + 0.6)], "size": [0.1, 1.2], "depth": 0.6}
    doc["finish"] = {"name": "Finish", "position": [r3(finish[0]), r3(finish[1] + 1.5)], "size": [2, 4]}
    decor = []
    for name, pos, size, material in t.decor:
        decor.append({"name": name, "position": [r3(v) for v in pos], "size": [r3(v) for v in size],
                      "material": material})
    doc["decoration"] = decor
    return doc


# --- Writing ----------------------------------------------------------------------------------

def catalogue() -> dict:
    return json.loads(CATALOGUE.read_text())["levels"]


NUMBER_LIST = re.compile(r"\[\s*(-?[0-9.e+-]+(?:,\s*-?[0-9.e+-]+)*)\s*\]")


def render(doc: dict) -> str:
    """Indented JSON with each list of plain numbers on one line, like the hand-made test track."""
    text = json.dumps(doc, indent=2)
    return NUMBER_LIST.sub(lambda m: "[" + ", ".join(v.strip() for v in m.group(1).split(",")) + "]", text) + "\n"


def main(argv: list) -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("levels", nargs="*", help="level file names or identifiers (default: all)")
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if a file differs")
    ap.add_argument("--out", type=Path, default=LEVELS, help="write the files here instead (a folder to try them in)")
    args = ap.parse_args(argv)
    levels = catalogue()
    chosen = [(k, v) for k, v in levels.items()
              if not args.levels or k in args.levels or v["levelFileName"] in args.levels]
    lessons = [n for n in tutorials.names() if not args.levels or n in args.levels]
    if args.levels and len(chosen) + len(lessons) != len(set(args.levels)):
        print("levelgen: unknown level in", args.levels, file=sys.stderr)
        return 2
    stale = 0
    jobs = [(args.out / (level["levelFileName"] + ".json"), lambda i=identifier, lv=level: build(i, lv))
            for identifier, level in chosen]
    jobs += [(args.out / (n + ".json"), lambda n=n: tutorials.build(n)) for n in lessons]
    for path, make in jobs:
        text = render(make())
        if args.check:
            if not path.exists() or path.read_text() != text:
                print(f"{path.name}: differs from the generator's output")
                stale += 1
        else:
            path.write_text(text)
    if not args.check:
        print(f"levelgen: wrote {len(jobs)} level files to {args.out}")
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
