"""The tracks of the trick tutorials 2 to 4: content/levels/tutorial_N.json, each shaped for its
lesson (content/tutorials/tutorial_N.json holds the lesson: its cards, its tricks, and the
end-of-jump volume where the trick is checked, which stands at x = 49.5 on the ground after the
landing).

- tutorial_2 teaches the 360 and the backflip: a high roll-in and one big air, long enough for a
  full turn of either.
- tutorial_3 teaches the table and the single barspin: a table top with a friendly deck, air for
  one held trick and not much more.
- tutorial_4 teaches the decade and the bikeflip: a gap over a shallow pit, air for one pass of a
  trick with the modifier but not two.

Each track is built with the level generator's ground pieces, then raised or lowered as a whole
so that the ground under the end-of-jump volume is at height 0.
"""
from __future__ import annotations

import random
import sys
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import levelgen  # noqa: E402
import scenery  # noqa: E402

END_OF_JUMP_X = 49.5

# name, sky, roll-in drop, planned airtime, lip height, lip angle, table, pit depth, idea
LESSONS = {
    "tutorial_2": ("2/5. Spinning", 2, 6.5, 1.45, 1.6, 34, False, 0.4,
                   "One big air off a high roll-in: time for a full spin or a backflip before the landing."),
    "tutorial_3": ("3/5. Tricks", 3, 3.5, 0.85, 1.1, 26, True, 0.0,
                   "A friendly table top: air for one table or one barspin, with a deck to land on if short."),
    "tutorial_4": ("4/5. Modifiers", 4, 4.5, 1.0, 1.3, 30, False, 0.3,
                   "A gap over a shallow pit: air for one decade or one bikeflip, not two."),
}


def build(name: str) -> dict:
    title, sky, roll_in, airtime, lip, angle, table, pit, idea = LESSONS[name]
    rng = random.Random(zlib.crc32(name.encode()))
    t = levelgen.Track(world=2, points=[(-10.0, roll_in)])
    t.speed = 0.0
    t.add(2.0, roll_in)
    # The roll-in: the rider's start push and the slope give the speed for the jump unpumped.
    t.speed = 4.0
    t.ease(14.0, -roll_in)
    t.speed = max(t.speed, levelgen.riding_speed(2))
    t.flat(4.0)
    t.jump(airtime, lip, angle, table=table, pit_depth=pit)
    if t.x < END_OF_JUMP_X + 4.0:
        t.flat(END_OF_JUMP_X + 4.0 - t.x)
    # Level the end of the jump at height 0.
    ground = scenery.Ground(t.points)
    shift = -ground.height(END_OF_JUMP_X)
    t.points = [(x, levelgen.r3(y + shift)) for x, y in t.points]
    t.ramps = [(a, b) for a, b in t.ramps]
    t.pits = [(x, y + shift, w) for x, y, w in t.pits]
    t.jumps = [levelgen.Jump((j.lip[0], j.lip[1] + shift), (j.landing[0], j.landing[1] + shift), j.peak + shift, j.airtime)
               for j in t.jumps]
    t.beams = []
    y0 = t.y
    t.add(END_OF_JUMP_X + 10.0, y0)           # the sign stands here
    t.add(END_OF_JUMP_X + 60.0, y0)           # past the finish, to a wall
    wall_x = t.x
    bottom = min(p[1] for p in t.points) - 6.0
    ground_pts = list(t.points) + [(wall_x, y0 + 4.0), (wall_x + 2, y0 + 4.0), (wall_x + 2, bottom), (-10.0, bottom)]
    level = {"levelName": title, "levelWorld": sky}
    doc = levelgen.to_document(level, t, ground_pts, (END_OF_JUMP_X + 10.0, y0), (END_OF_JUMP_X + 20.0, y0),
                               levelgen.Needs())
    doc["start"] = [0, levelgen.r3(ground_at(t.points, 0.0) + 0.3)]
    doc = {"name": doc.pop("name"), "idea": idea, **doc}
    scenery.dress(doc, t, [("B", t.jumps[0].lip[0] - 10.0)], sky, "flat", rng)
    return doc


def ground_at(points: list, x: float) -> float:
    return scenery.Ground(points).height(x)


def names() -> list:
    return list(LESSONS)
