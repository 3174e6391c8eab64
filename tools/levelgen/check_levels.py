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
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import levelgen  # noqa: E402

STEP = 12            # frames (of 1/60 s) between decisions
LIMIT = 90 * 60      # frames before a ride is given up
ON_GROUND = 0.55     # axle height over the ground that still counts as riding on it
RAMP = math.tan(math.radians(15))  # steeper than any roller: the way up to a lip


class Ground:
    """The top of a level's ground: the highest terrain edge over each x."""

    def __init__(self, level: dict):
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


def play(game: str, level: str, script: list, frames: int, work: Path) -> dict:
    """Plays the script for a number of frames. Script times run on the frame clock, which slow
    motion does not slow, so they are frame counts over 60."""
    (work / "ride.txt").write_text("".join(f"{t:.4f} {e} Pump\n" for t, e in script))
    report = work / "report.json"
    subprocess.run([game, "--headless", "--level", level, "--input", str(work / "ride.txt"),
                    "--frames", str(frames), "--report", str(report),
                    "--data-dir", str(work / "data")],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return json.loads(report.read_text())


def ride(game: str, identifier: str, entry: dict, keep: Path | None) -> dict:
    level = json.loads((levelgen.LEVELS / (entry["levelFileName"] + ".json")).read_text())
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


def naive(game: str, identifier: str) -> dict:
    """The naive rider: holds the pump from the start to the end and never tricks. One play."""
    with tempfile.TemporaryDirectory() as tmp:
        report = play(game, identifier, [(0.1, "press")], LIMIT, Path(tmp))
    events = report["events"]
    start = next((e["time"] for e in events if e["kind"] == "start"), 0.0)
    finish = next((e["time"] for e in events if e["kind"] == "finish"), None)
    crash = next((e["time"] for e in events if e["kind"] == "crash"), None)
    return {"finished": finish is not None and (crash is None or crash > finish),
            "time": round(finish - start, 2) if finish is not None else None,
            "crashX": round(report["player"]["position"][0], 1) if crash is not None else None,
            "score": report["score"]["levelScore"]}


def main(argv: list) -> int:
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("levels", nargs="*", help="level file names or identifiers (default: all)")
    ap.add_argument("--game", required=True, help="the dirtline executable")
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--keep", type=Path, help="keep each ride's script and report under this folder")
    ap.add_argument("--json", type=Path, help="also write the results here")
    ap.add_argument("--naive", action="store_true", help="also ride each level as the naive rider (always pump)")
    args = ap.parse_args(argv)
    levels = levelgen.catalogue()
    chosen = [(k, v) for k, v in levels.items()
              if not args.levels or k in args.levels or v["levelFileName"] in args.levels]
    with ThreadPoolExecutor(args.jobs) as pool:
        results = list(pool.map(lambda kv: ride(args.game, kv[0], kv[1], args.keep), chosen))
        if args.naive:
            for r, n in zip(results, pool.map(lambda kv: naive(args.game, kv[0]), chosen)):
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


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
