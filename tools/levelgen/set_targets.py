#!/usr/bin/env python3
"""Sets every level's challenge targets in content/catalogue.json from what the skilled rider of
the level checker did on it (the JSON that `check_levels.py --skilled --json FILE` writes):

- easy (tier 1): met on the rider's first try (its first style): the level and trick scores a
  little under that try's, and a single trick that try landed;
- medium (tier 2): met by its best of several tries: the scores just under its best, and the best
  try's highest-scoring line of two things or more;
- hard (tier 3): above anything it did and still possible: a quarter more level score and a third
  more in one line than its best, and the medium line with one thing more: a manual out of its
  landing (the rider manuals only on pads; a manual counts anywhere, held on the back wheel), or
  a spin beside its air trick where it already ends on the ground.

Only the thresholds and target lines change; identifiers, names and scene names stay. Scores are
rounded to hundreds, down for the tiers the rider met and up for the hard one.

    python3 tools/levelgen/set_targets.py results.json [--check]
"""
from __future__ import annotations

import argparse
import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_levels  # noqa: E402
import levelgen  # noqa: E402

IDS = {name: i for i, name in check_levels.TRICK_NAMES.items()}
GROUND_TRICKS = {4, 5, 6, 7, 8, 9, 10}  # grinds and manuals


def down(v: float) -> int:
    return max(100, int(math.floor(v / 100.0)) * 100)


def up(v: float) -> int:
    return int(math.ceil(v / 100.0)) * 100


def segments_of(line: dict) -> list:
    """A scored line (run report) as a target line (catalogue): counts left out when zero."""
    out = []
    for seg in line["segments"]:
        s = {}
        if seg["backflips"]:
            s["numBackflips"] = seg["backflips"]
        if seg["frontflips"]:
            s["numFrontflips"] = seg["frontflips"]
        if seg["spins"]:
            s["numSpins"] = seg["spins"]
        if seg["tricks"]:
            s["tricks"] = [IDS[n] for n in seg["tricks"]]
        out.append(s)
    return out


def name_of(target: list) -> str:
    """How the target reads to the player: "360 Double Tailwhip to Manual"."""
    parts = []
    for s in target:
        words = []
        if s.get("numSpins"):
            words.append(str(360 * s["numSpins"]))
        for key, flip in (("numBackflips", "Backflip"), ("numFrontflips", "Frontflip")):
            if s.get(key):
                words.append(flip if s[key] == 1 else f"{s[key]}x {flip}")
        words += [check_levels.TRICK_NAMES[i] for i in s.get("tricks", [])]
        parts.append(" ".join(words))
    return " to ".join(parts)


def air_line(line: dict) -> bool:
    return any(seg["tricks"] or seg["spins"] for seg in line["segments"])


def lines_of(report_attempt: dict) -> list:
    return report_attempt.get("scoredLines", [])


def elements(target: list) -> int:
    """What a line asks for: each named trick, each flip direction, and spinning."""
    return sum(len(s.get("tricks", [])) + bool(s.get("numBackflips")) + bool(s.get("numFrontflips"))
               + bool(s.get("numSpins")) for s in target)


def is_air(seg: dict) -> bool:
    return not set(seg.get("tricks", [])) & GROUND_TRICKS


def harder(target: list, pads: bool) -> list:
    """The line with one thing more that a player can add to it: a manual out of its landing
    where the level has a manual pad to land on, or else a spin beside its air trick."""
    out = [dict(s) for s in target]
    if is_air(out[-1]) and pads:
        out.append({"tricks": [9]})
    else:
        air = next((s for s in out if is_air(s) and "numSpins" not in s), None)
        if air is None:
            air = next((s for s in out if is_air(s)), out[0])
            air["numBackflips"] = air.get("numBackflips", 0) + 1
        else:
            air["numSpins"] = 1
    return [dict(sorted(s.items())) for s in out]


def has_pads(result: dict) -> bool:
    level = json.loads((levelgen.LEVELS / (result["file"] + ".json")).read_text())
    return bool(level.get("manualPads"))


def targets(result: dict) -> dict:
    first, best = result["first"], result["skilled"]
    pads = has_pads(result)
    if not first["finished"]:
        first = best
    landed = [segments_of(ln) for a in (first, best) for ln in lines_of(a)]
    if not landed:
        raise ValueError(f"{result['level']}: the skilled rider landed no line to set targets from")
    # Easy: a single trick the first try landed (its first one, else the best try's).
    singles = [t for t in (segments_of(ln) for ln in lines_of(first)) if elements(t) == 1] or \
              [t for t in landed if elements(t) == 1]
    easy = singles[0] if singles else [{"tricks": [next(i for s in landed[0] for i in s.get("tricks", []))]}]
    # Medium: the best try's highest-scoring line of two things or more (else its best line with
    # a manual out of it, or a spin beside it).
    combos = sorted((ln for ln in lines_of(best) if elements(segments_of(ln)) >= 2), key=lambda ln: ln["score"], reverse=True)
    if combos:
        medium = segments_of(combos[0])
    else:
        medium = harder(segments_of(max(lines_of(best), key=lambda ln: ln["score"])), pads)
    hard = harder(medium, pads)
    return {
        "trickScore1": down(first["bestLine"] * 0.85), "trickScore2": down(best["bestLine"] * 0.97),
        "trickScore3": up(best["bestLine"] * 1.33),
        "levelScore1": down(first["score"] * 0.85), "levelScore2": down(best["score"] * 0.97),
        "levelScore3": up(best["score"] * 1.25),
        "targetTrickName1": name_of(easy), "targetTrick1": easy,
        "targetTrickName2": name_of(medium), "targetTrick2": medium,
        "targetTrickName3": name_of(hard), "targetTrick3": hard,
    }


SCORES = ("trickScore", "levelScore")


def median(values: list) -> int:
    """The middle value (the upper middle for an even count), as the catalogue test takes it."""
    return sorted(values)[len(values) // 2]


def order(levels: dict) -> list:
    """Each level's tiers rise, and at every tier each world's median asks more than the world
    before's. Where the rides say otherwise the fewest levels of the lower world that it takes
    come down to just under the next world's median (a lower threshold is still met by what met
    the higher one); a short level may still ask less than a long one of the world before, as
    the level itself gives less to score. Returns what was lowered."""
    lowered = []
    for kind in SCORES:
        # A tier brought under the one above can move a median again: repeat until nothing moves.
        for _ in range(20):
            moved = len(lowered)
            medians_rise(levels, kind, lowered)
            tiers_rise(levels, kind, lowered)
            if len(lowered) == moved:
                break
    return lowered


def medians_rise(levels: dict, kind: str, lowered: list) -> None:
    for tier in (1, 2, 3):
        key = f"{kind}{tier}"
        for world in (4, 3, 2, 1):
            cap = median([e[key] for e in levels.values() if e["levelDifficulty"] == world + 1]) - 100
            here = sorted((e[key], identifier) for identifier, e in levels.items() if e["levelDifficulty"] == world)
            need = len(here) // 2 + 1  # values at or under the cap that put the median under it
            below = sum(v <= cap for v, _ in here)
            for v, identifier in here:
                if below >= need:
                    break
                if v > cap:
                    levels[identifier][key] = max(100, cap)
                    lowered.append((identifier, key))
                    below += 1


def tiers_rise(levels: dict, kind: str, lowered: list) -> None:
    for identifier, e in levels.items():
        for tier in (2, 1):
            if e[f"{kind}{tier}"] >= e[f"{kind}{tier + 1}"]:
                e[f"{kind}{tier}"] = max(100, e[f"{kind}{tier + 1}"] - 100)
                lowered.append((identifier, f"{kind}{tier}"))


def render(doc: dict) -> str:
    """The catalogue as it is kept: indented, with each target line on one line."""
    compact = {}
    for entry in doc["levels"].values():
        for d in (1, 2, 3):
            key = f"@@{len(compact)}@@"
            compact[key] = json.dumps(entry[f"targetTrick{d}"])
            entry[f"targetTrick{d}"] = key
    text = json.dumps(doc, indent=2) + "\n"
    for key, value in compact.items():
        text = text.replace(f'"{key}"', value)
    return text


def main(argv: list) -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("results", type=Path, help="the skilled rider's results (check_levels.py --skilled --json)")
    ap.add_argument("--check", action="store_true", help="write nothing; exit 1 if the catalogue differs")
    args = ap.parse_args(argv)
    results = {r["level"]: r for r in json.loads(args.results.read_text())}
    doc = json.loads(levelgen.CATALOGUE.read_text())
    for identifier, entry in doc["levels"].items():
        if identifier in results and results[identifier]["skilled"]["finished"]:
            try:
                entry.update(targets(results[identifier]))
            except ValueError as fault:
                print(f"set_targets: {fault}; its targets are left as they were")
        elif identifier in results:
            print(f"set_targets: {identifier}: the skilled rider did not finish; its targets are left as they were")
    lowered = order(doc["levels"])
    for identifier, key in lowered:
        print(f"set_targets: {identifier} {key} lowered to {doc['levels'][identifier][key]} "
              "(the tiers rise, and each world's median stays under the next world's)")
    text = render(doc)
    if args.check:
        return 0 if levelgen.CATALOGUE.read_text() == text else 1
    levelgen.CATALOGUE.write_text(text)
    print(f"set_targets: set the targets of {len(results)} levels")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
