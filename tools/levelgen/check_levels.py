#!/usr/bin/env python3
"""Rides every level headless through the game and reports whether it reaches the finish.

The rider is the simple paced one the levels are shaped for: hold the pump while on the ground
and slower than the level's riding speed; let go just before a kicker (so a take-off is never
pumped down: the pump held in the air pushes the bike down) and in the air. The game only plays timed scripts, so the
ride is found a step at a time: the script so far is played to the current time, the report
gives the bike's position and speed there, and the next press or release is decided and
appended. The script that comes out is an ordinary input file, and the last play of it is the
ride reported: finished or not, crashed or not, the time from the start to the finish and the
top speed.

    python3 tools/levelgen/check_levels.py --game build-levels/app/dirtline        # all
    python3 tools/levelgen/check_levels.py --game ... 1_starter 2_sparks           # some
    python3 tools/levelgen/check_levels.py --game ... --keep DIR   # keep scripts and reports
"""
from __future__ import annotations

import argparse
import json
import math
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import levelgen  # noqa: E402
import skilled_rider  # noqa: E402

STEP = 12            # frames (of 1/60 s) between decisions
LIMIT = 90 * 60      # frames before a ride is given up
ON_GROUND = 0.55     # axle height over the ground that still counts as riding on it
RAMP = math.tan(math.radians(15))  # steeper than any roller: the way up to a lip
ROOT = Path(__file__).resolve().parents[2]


def trick_names() -> dict:
    """Trick ids to the names the run report gives, read from the game's trick table."""
    source = next((ROOT / "game").rglob("TrickCatalogue.cpp"))
    text = source.read_text()
    return {int(i): name for i, name in re.findall(r'\{(\d+), "([^"]*)"', text)}


TRICK_NAMES = trick_names()


class Ground:
    """The top of a level's ground: the highest terrain edge over each x."""

    def __init__(self, level: dict):
        self.rails = level.get("rails", [])
        self.pads = [(min(x for x, _ in pad["Points"]), max(x for x, _ in pad["Points"])) for pad in level.get("manualPads", [])]
        self.edges = []
        for poly in level["terrain"]:
            px, py = poly.get("position", [0, 0, 0])[:2]
            pts = [(x + px, y + py) for x, y in poly["Points"]]
            for a, b in zip(pts, pts[1:] + pts[:1]):
                if a[0] != b[0]:
                    self.edges.append((a, b) if a[0] < b[0] else (b, a))

    def height(self, x: float) -> float:
        best = -1e9
        for (x0, y0), (x1, y1) in self.edges:
            if x0 <= x <= x1:
                best = max(best, y0 + (y1 - y0) * (x - x0) / (x1 - x0))
        return best

    def ramp_ahead(self, x: float, reach: float) -> bool:
        """Whether the ground climbs as steeply as a kicker anywhere in the next reach metres."""
        n = max(2, int(reach / 0.25))
        prev = self.height(x)
        for i in range(1, n + 1):
            cur = self.height(x + reach * i / n)
            if cur - prev > RAMP * reach / n:
                return True
            prev = cur
        return False


# The content folder the game plays and the levels are read from (--content: a candidate folder).
CONTENT: Path | None = None


def level_file(entry: dict) -> dict:
    folder = CONTENT / "levels" if CONTENT else levelgen.LEVELS
    return json.loads((folder / (entry["levelFileName"] + ".json")).read_text())


def play(game: str, level: str, script: list, frames: int, work: Path) -> dict:
    """Plays the script for a number of frames. Script times run on the frame clock, which slow
    motion does not slow, so they are frame counts over 60. A script entry is (time, "press" or
    "release") for the pump, or (time, words) for any other input line."""
    (work / "ride.txt").write_text("".join(f"{t:.4f} {e} Pump\n" if e in ("press", "release") else f"{t:.4f} {e}\n"
                                           for t, e in script))
    report = work / "report.json"
    content = ["--content-dir", str(CONTENT)] if CONTENT else []
    subprocess.run([game, "--headless", "--level", level, "--input", str(work / "ride.txt"),
                    "--frames", str(frames), "--report", str(report),
                    "--data-dir", str(work / "data")] + content,
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return json.loads(report.read_text())


def ride(game: str, identifier: str, entry: dict, keep: Path | None) -> dict:
    level = level_file(entry)
    ground = Ground(level)
    target = levelgen.riding_speed(levelgen.world_of(identifier))
    with tempfile.TemporaryDirectory() as tmp:
        work = keep / identifier if keep else Path(tmp)
        work.mkdir(parents=True, exist_ok=True)
        script = [(0.1, "press")]
        pumping = True
        frame = 6
        report = None
        trace = []
        while frame < LIMIT:
            frame += STEP
            t = (frame + 0.5) / 60.0  # the next frame's clock
            report = play(game, identifier, script, frame, work)
            kinds = [e["kind"] for e in report["events"]]
            if "finish" in kinds or "crash" in kinds:
                break
            p = report["player"]
            x, y = p["position"][0], p["position"][1]
            vx, vy = p["velocity"][0], p["velocity"][1]
            speed = math.hypot(vx, vy)
            grounded = y - ground.height(x) < ON_GROUND
            want = (not p["isActive"]) or (grounded and speed < target
                                           and not ground.ramp_ahead(x, max(vx, 1.0) * 0.35 + 1.5))
            trace.append(f"{t:6.2f} x={x:7.2f} y={y:6.2f} ground={ground.height(x):6.2f} v={speed:5.2f} "
                         f"{'ground' if grounded else 'air   '} {'pump' if want else ''}")
            if want != pumping:
                script.append((t, "press" if want else "release"))
                pumping = want
        if keep:
            (work / "trace.txt").write_text("\n".join(trace) + "\n")
        # The ride reported is the last play: the whole script, up to the finish or the crash.
        events = report["events"]
        start = next((e["time"] for e in events if e["kind"] == "start"), 0.0)
        finish = next((e["time"] for e in events if e["kind"] == "finish"), None)
        crash = next((e["time"] for e in events if e["kind"] == "crash"), None)
        clean = finish is not None and (crash is None or crash > finish)
        return {
            "level": identifier,
            "file": entry["levelFileName"],
            "world": levelgen.world_of(identifier),
            "finished": finish is not None,
            "clean": clean,
            "time": round(finish - start, 2) if finish is not None else None,
            "crashAt": round(crash, 2) if crash is not None and not clean else None,
            "crashX": round(report["player"]["position"][0], 1) if not clean else None,
            "topSpeed": round(report["player"]["maxSpeed"], 1),
            "airtime": round(report["player"]["airtime"], 2),
        }


def skilled(game: str, identifier: str, entry: dict, style, keep: Path | None) -> dict:
    """One attempt of the skilled rider (tools/levelgen/skilled_rider.py) in the given style."""
    level = level_file(entry)
    ground = Ground(level)
    rider = skilled_rider.SkilledRider(ground, levelgen.riding_speed(levelgen.world_of(identifier)),
                                       ground.ramp_ahead, style)
    with tempfile.TemporaryDirectory() as tmp:
        work = keep / f"{identifier}.{style.name}" if keep else Path(tmp)
        work.mkdir(parents=True, exist_ok=True)
        script = [(0.1, "press")]
        held = {"pump": True, "tilt": 0.0, "stick": None, "spin": False}
        frame, wait = 6, 6
        report = None
        trace = []
        while frame < LIMIT:
            frame += wait
            t = (frame + 0.5) / 60.0
            report = play(game, identifier, script, frame, work)
            kinds = [e["kind"] for e in report["events"]]
            if "finish" in kinds or "crash" in kinds:
                break
            want, wait = rider.decide(report["player"], report.get("timeScale", 1.0), report["seconds"])
            pl = report["player"]
            trace.append(f"{t:6.2f} x={pl['position'][0]:7.2f} y={pl['position'][1]:6.2f} g={ground.height(pl['position'][0]):6.2f} "
                         f"v={pl['speed']:5.2f} pitch={pl['pitch']:6.1f} rate={pl['pitchRate']:6.1f} yaw={pl['yaw']:5.1f} "
                         f"{''.join(k[0] if v else '-' for k, v in pl['contacts'].items())} "
                         f"{'T' if pl['canTrick'] else '-'}{'t' if pl['isTricking'] else '-'}{'s' if pl['isSpinning'] else '-'}"
                         f"{'m' if pl['manualling'] else '-'}{'p' if pl['onManualPad'] else '-'}{'g' if pl['grinding'] else '-'} -> {want}")
            want["tilt"] = round(want["tilt"] * 20) / 20
            if want["pump"] != held["pump"]:
                script.append((t, "press" if want["pump"] else "release"))
            if want["tilt"] != held["tilt"]:
                script.append((t, f"tilt {want['tilt']:.2f}"))
            if want["stick"] != held["stick"]:
                sx, sy = want["stick"] or (0.0, 0.0)
                script.append((t, f"stick {sx:.2f} {sy:.2f}"))
            if want["spin"] != held["spin"]:
                script.append((t, f"key x {'down' if want['spin'] else 'up'}"))
            held = want
        if keep:
            (work / "trace.txt").write_text("\n".join(trace) + "\n")
        # Ride on to the end of the finish skid, so the last line is scored.
        if report is not None and "finish" in [e["kind"] for e in report["events"]]:
            report = play(game, identifier, script, frame + 90, work)
    return outcome(report, entry, identifier, style.name)


def line_matches(line: dict, target: list) -> bool:
    """A scored line against a target line: the same segments, flips, spins and tricks in order."""
    segs = line["segments"]
    if len(segs) != len(target):
        return False
    for seg, want in zip(segs, target):
        if (seg["backflips"], seg["frontflips"], seg["spins"]) != (
                want.get("numBackflips", 0), want.get("numFrontflips", 0), want.get("numSpins", 0)):
            return False
        if seg["tricks"] != [TRICK_NAMES[i] for i in want.get("tricks", [])]:
            return False
    return True


def challenges(report: dict, entry: dict, finished: bool) -> list:
    """Which of the level's ten challenges the ride met: the finish, then per tier the target
    line, the trick score (one line's points times its multiplier) and the level score."""
    lines = [ln for ln in report["score"]["lines"] if not ln.get("dropped")]
    best = max((ln["score"] for ln in lines), default=0)
    level_score = report["score"]["levelScore"]
    met = ["finish"] if finished else []
    for d in (1, 2, 3):
        if any(line_matches(ln, entry.get(f"targetTrick{d}", [])) for ln in lines) and entry.get(f"targetTrick{d}"):
            met.append(f"target{d}")
        if best > entry[f"trickScore{d}"]:
            met.append(f"trick{d}")
        if finished and level_score > entry[f"levelScore{d}"]:
            met.append(f"level{d}")
    return met


def outcome(report: dict, entry: dict, identifier: str, style: str) -> dict:
    events = report["events"]
    start = next((e["time"] for e in events if e["kind"] == "start"), 0.0)
    finish = next((e["time"] for e in events if e["kind"] == "finish"), None)
    crash = next((e["time"] for e in events if e["kind"] == "crash"), None)
    finished = finish is not None and (crash is None or crash > finish)
    lines = [ln for ln in report["score"]["lines"] if not ln["dropped"]]
    return {"style": style, "finished": finished,
            "time": round(finish - start, 2) if finish is not None else None,
            "crashX": round(report["player"]["position"][0], 1) if crash is not None and not finished else None,
            "score": report["score"]["levelScore"] if finished else 0,
            "bestLine": max((ln["score"] for ln in lines), default=0),
            "lines": [ln["text"].strip() for ln in lines],
            "scoredLines": lines,
            "grinds": sum(e["kind"] == "grind" for e in events), "manuals": sum(e["kind"] == "manual" for e in events),
            "met": challenges(report, entry, finished)}


def naive(game: str, identifier: str, entry: dict) -> dict:
    """The naive rider: holds the pump from the start to the end and never tricks. One play."""
    with tempfile.TemporaryDirectory() as tmp:
        report = play(game, identifier, [(0.1, "press")], LIMIT, Path(tmp))
    return outcome(report, entry, identifier, "naive")


def skill_table(results: list) -> str:
    """The skilled rider against the naive one, per level: finished, time, score, challenges."""
    out = [f"{'level':24} {'world':>5} | {'skilled':>8} {'time':>6} {'score':>7} {'best':>6} {'met':<44} | "
           f"{'naive':>8} {'time':>6} {'score':>6} | {'x':>5}"]
    for r in results:
        s, n = r["skilled"], r["naive"]
        ratio = s["score"] / max(n["score"], 1)
        out.append(f"{r['file']:24} {r['world']:>5} | {'finished' if s['finished'] else 'crashed':>8} "
                   f"{s['time'] if s['time'] is not None else '-':>6} {s['score']:>7} {s['bestLine']:>6} "
                   f"{' '.join(s['met']):<44} | {'finished' if n['finished'] else 'failed':>8} "
                   f"{n['time'] if n['time'] is not None else '-':>6} {n['score']:>6} | {ratio:5.1f}")
    out.append("naive: the pump held from start to end, no tricks; a ride that does not finish scores 0")
    return "\n".join(out) + "\n"


def main(argv: list) -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("levels", nargs="*", help="level file names or identifiers (default: all)")
    ap.add_argument("--game", required=True, help="the dirtline executable")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--content", type=Path,
                    help="ride the levels of this content folder (DIR/levels) instead of the committed ones")
    ap.add_argument("--keep", type=Path, help="keep each ride's script and report under this folder")
    ap.add_argument("--json", type=Path, help="also write the results here")
    ap.add_argument("--naive", action="store_true", help="also ride each level as the naive rider (always pump)")
    ap.add_argument("--skilled", action="store_true",
                    help="ride the skilled rider (each of its styles) and the naive one instead, and print the comparison")
    ap.add_argument("--table", type=Path, help="with --skilled: also write the comparison table here")
    ap.add_argument("--from-json", type=Path,
                    help="with --skilled: ride nothing; read earlier results and judge them against the catalogue as it is now")
    args = ap.parse_args(argv)
    global CONTENT
    CONTENT = args.content.resolve() if args.content else None
    levels = levelgen.catalogue()
    chosen = [(k, v) for k, v in levels.items()
              if not args.levels or k in args.levels or v["levelFileName"] in args.levels]
    if args.skilled:
        return compare(args, chosen)
    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda kv: ride(args.game, kv[0], kv[1], args.keep), chosen))
        if args.naive:
            for r, n in zip(results, pool.map(lambda kv: naive(args.game, kv[0], kv[1]), chosen)):
                r["naive"] = n
    print(f"{'level':24} {'world':>5} {'result':>9} {'time':>6} {'top':>5} {'air':>5}  crash")
    for r in results:
        result = "clean" if r["clean"] else ("crashed" if r["crashAt"] is not None else "stopped")
        time = f"{r['time']:.1f}" if r["time"] is not None else "-"
        crash = f"t={r['crashAt']} x={r['crashX']}" if r["crashAt"] is not None else (
            f"x={r['crashX']}" if not r["clean"] else "")
        naive_col = ""
        if "naive" in r:
            n = r["naive"]
            naive_col = f"  naive: {'clean' if n['finished'] else 'failed'} " + (
                f"{n['time']:.1f}s" if n["time"] is not None else f"crash x={n['crashX']}")
        print(f"{r['file']:24} {r['world']:>5} {result:>9} {time:>6} {r['topSpeed']:>5} {r['airtime']:>5}  {crash}{naive_col}")
    clean = sum(r["clean"] for r in results)
    print(f"{clean} of {len(results)} finished without a crash")
    if args.json:
        args.json.write_text(json.dumps(results, indent=2) + "\n")
    easy = [r for r in results if r["world"] <= 2 and not r["clean"]]
    return 1 if easy else 0


def compare(args, chosen: list) -> int:
    """Rides every chosen level with each style of the skilled rider and with the naive rider.
    The skilled result of a level is its best finished attempt (by score); the first style's
    attempt is its first try. Exits 1 where the skilled rider does not finish or does not score
    three times what the naive rider does."""
    if args.from_json:
        return report(args, rejudge(json.loads(args.from_json.read_text()), dict(chosen)))
    styles = skilled_rider.STYLES
    jobs = [(k, v, st) for k, v in chosen for st in styles]
    with ThreadPoolExecutor(args.jobs) as pool:
        attempts = list(pool.map(lambda j: skilled(args.game, j[0], j[1], j[2], args.keep), jobs))
        naives = list(pool.map(lambda kv: naive(args.game, kv[0], kv[1]), chosen))
    results = []
    for i, ((identifier, entry), n) in enumerate(zip(chosen, naives)):
        mine = attempts[i * len(styles):(i + 1) * len(styles)]
        best = max(mine, key=lambda a: (a["finished"], a["score"]))
        results.append({"level": identifier, "file": entry["levelFileName"], "world": levelgen.world_of(identifier),
                        "skilled": best, "first": mine[0], "attempts": mine, "naive": n})
    return report(args, results)


def rejudge(results: list, levels: dict) -> list:
    """Earlier results with the challenges met worked out again from their scored lines, against
    the catalogue's targets as they are now."""
    kept = []
    for r in results:
        if r["level"] not in levels:
            continue
        for a in r["attempts"] + [r["naive"], r["skilled"], r["first"]]:
            rep = {"score": {"lines": a["scoredLines"], "levelScore": a["score"]}}
            a["met"] = challenges(rep, levels[r["level"]], a["finished"])
        kept.append(r)
    return kept


def report(args, results: list) -> int:
    table = skill_table(results)
    print(table, end="")
    if args.table:
        args.table.write_text(table)
    if args.json:
        args.json.write_text(json.dumps(results, indent=2) + "\n")
    bad = [r for r in results if not r["skilled"]["finished"] or r["skilled"]["score"] <= 0
           or r["skilled"]["score"] < 3 * r["naive"]["score"]]
    print(f"{len(results) - len(bad)} of {len(results)} levels: skilled rider finished with at least 3x the naive score")
    # World 1 teaches: most of it rides without letting go of the pump. From world 3 on every
    # level has something that needs more than holding the pump.
    first = [r for r in results if r["world"] == 1]
    print(f"naive rider: finished {sum(r['naive']['finished'] for r in first)} of {len(first)} world 1 levels")
    lax = [r["file"] for r in results if r["world"] >= 3 and r["naive"]["finished"]]
    if lax:
        print("naive rider finished (from world 3 on it should not):", " ".join(lax))
    return 1 if bad or lax else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
