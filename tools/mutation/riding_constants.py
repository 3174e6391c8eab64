#!/usr/bin/env python3
"""Halves and doubles each riding tuning constant, one at a time, and names the tests that notice.

Copies the source tree (without build folders or .git) to a work folder, builds the riding
and level-scene test programs there once, then for each constant and each factor (x0.5, x2):
patches the copy, rebuilds, runs the riding tests and, when they all pass, the level-scene tests
(and with --app the run tests of the game program), and restores the copy. The checkout itself
is never touched. Prints a table: constant, the first failing tests at x0.5, at x2 (or
"survives"), and writes it to <work>/mutation-table.md.

Usage: riding_constants.py [--work DIR] [--jobs N] [--app] [--only NAME ...] [--list]
                           [--overlay PATH ...] [--reuse]
"""
import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTROLLER = "game/riding/bikeController.cpp"
CONTROLLER_H = "game/riding/bikeController.h"
STATE = "game/riding/bikeState.cpp"


def named(name, path=CONTROLLER):
    """A `constexpr float name = <n>f;` constant."""
    return (name, path, r"constexpr float " + re.escape(name) + r" = (-?[0-9.]+)f;")


# (name shown in the table, file, regex whose one group is the number; it must match once)
MUTANTS = [
    named("groundPumpForward"), named("groundPumpDown"), named("groundPumpLift"), named("risingFast"),
    named("wheeliePumpForward"), named("wheeliePumpUp"), named("manualPumpForward"), named("airPumpDown"),
    named("airPumpTerminalFall"), named("railPush"), named("manualLeanTorque"), named("airLeanTorque"),
    named("preloadLimit"), named("preloadDecay"), named("startPushTime"), named("startPushSeconds"),
    named("startRepeatInterval"), named("skidRepeatInterval"), named("skidSpeed"), named("skidBrake"),
    named("slamLoss"), named("tooSlowSquared"), named("tooSlowSeconds"), named("pumpInAirSeconds"),
    named("idleSpeed"), named("runOutBrake"),
    ("lean dead band (+)", CONTROLLER, r"c \+ ([0-9.]+)f :"),
    ("lean dead band (-)", CONTROLLER, r"c - ([0-9.]+)f :"),
    ("preload ground left threshold", CONTROLLER, r"c < (-[0-9.]+)f && BothWheelsDown"),
    ("preload ground left rate", CONTROLLER, r"m \+= (-[0-9.]+)f \* dt;\n    else if \(c > 0\.2f"),
    ("preload ground right threshold", CONTROLLER, r"c > ([0-9.]+)f && BothWheelsDown"),
    ("preload ground right rate", CONTROLLER, r"BothWheelsDown\(\)\) m \+= ([0-9.]+)f \* dt"),
    ("preload air left threshold", CONTROLLER, r"c < (-[0-9.]+)f && BothWheelsUp"),
    ("preload air left rate", CONTROLLER, r"m \+= (-[0-9.]+)f \* dt;\n    else if \(c > 0\.27f"),
    ("preload air right threshold", CONTROLLER, r"c > ([0-9.]+)f && BothWheelsUp"),
    ("preload air right rate", CONTROLLER, r"BothWheelsUp\(\)\) m \+= ([0-9.]+)f \* dt"),
    ("boost fast above", CONTROLLER, r"velocity\.x > ([0-9.]+)f\) \{"),
    ("boost fast across", CONTROLLER, r"(-11\.0)f \* vx"),
    ("boost fast up", CONTROLLER, r"([0-9.]+)f \* vy \* Bu, 0\.0f\)\);\n        \} else"),
    ("boost slow across", CONTROLLER, r"(-4\.0)f \* vx"),
    ("boost slow up", CONTROLLER, r"([0-9.]+)f \* vy \* Bu, 0\.0f\)\);\n        \}\n"),
    ("racer along", CONTROLLER, r"\* \(([0-9.]+)f \* vx \* Ru\)"),
    ("racer across", CONTROLLER, r"vec3\(([0-9.]+)f \* vx \* Ru"),
    ("racer down", CONTROLLER, r"(-15\.0)f \* vy"),
    ("glitch boost up", CONTROLLER, r"boostGlitchMultiplierUp = ([0-9.]+)f;"),
    ("glitch racer up", CONTROLLER, r"racerGlitchMultiplierUp = ([0-9.]+)f;"),
    ("glitch boost across", CONTROLLER, r"boostGlitchMultiplierAcross = ([0-9.]+)f;"),
    ("glitch racer across", CONTROLLER, r"racerGlitchMultiplierAcross = ([0-9.]+)f;"),
    ("start push delay factor", CONTROLLER, r"Seconds\(([0-9.]+)f \* time\)"),
    ("start kick", CONTROLLER, r"vec3\(([0-9.]+)f \* a / \(f \* 50"),
    ("start kick rate", CONTROLLER, r"\(f \* ([0-9.]+)f\), 0\.0f, 0\.0f\), engine::ForceMode::Acceleration\);\n    startTimer"),
    ("start repeat push", CONTROLLER, r"vec3\(([0-9.]+)f \* a / \(f \* 60"),
    ("start repeat rate", CONTROLLER, r"\(f \* ([0-9.]+)f\), 0\.0f, 0\.0f\), engine::ForceMode::Acceleration\);\n        //"),
    ("skid time factor", CONTROLLER, r"SkidClipLength\(\) \* ([0-9.]+)f"),
    ("maxManualRotationSpeed", CONTROLLER_H, r"maxManualRotationSpeed = ([0-9.]+)f;"),
    ("forceAdjustment", CONTROLLER_H, r"forceAdjustment = ([0-9.]+)f;"),
    ("boostGlitchMultiplierUp (off)", CONTROLLER_H, r"boostGlitchMultiplierUp = ([0-9.]+)f;"),
    ("racerGlitchMultiplierUp (off)", CONTROLLER_H, r"racerGlitchMultiplierUp = ([0-9.]+)f;"),
    ("boostGlitchMultiplierAcross (off)", CONTROLLER_H, r"boostGlitchMultiplierAcross = ([0-9.]+)f;"),
    ("racerGlitchMultiplierAcross (off)", CONTROLLER_H, r"racerGlitchMultiplierAcross = ([0-9.]+)f;"),
    named("canTrickDelay", STATE), named("manualStartDelay", STATE), named("padManualStartDelay", STATE),
    named("manualHopAllowance", STATE), named("grindEndDelay", STATE), named("detectionWindow", STATE),
    named("takeOffTime", STATE), named("oppoSpinOffDelay", STATE),
    ("wheel contact ray", STATE, r"Ray\(origin, d, ([0-9.]+)f, layermask, hit\) \|\| any;\n        if \(!any\) \{"),
]

FACTORS = [("x0.5", 0.5), ("x2", 2.0)]


def run(cmd, **kw):
    return subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def copy_tree(work, overlay):
    """The working tree, or (with overlay) the last commit with those paths of the working tree."""
    src = os.path.join(work, "src")
    if os.path.isdir(src):
        shutil.rmtree(src)
    if not overlay:
        shutil.copytree(ROOT, src, ignore=shutil.ignore_patterns("build*", ".git"), symlinks=True)
        return src
    os.makedirs(src)
    archive = subprocess.Popen(["git", "-C", ROOT, "archive", "HEAD"], stdout=subprocess.PIPE)
    subprocess.run(["tar", "-x", "-C", src], stdin=archive.stdout, check=True)
    archive.wait()
    for path in overlay:
        here, there = os.path.join(ROOT, path), os.path.join(src, path)
        if os.path.isdir(here):
            shutil.copytree(here, there, dirs_exist_ok=True)
        else:
            os.makedirs(os.path.dirname(there), exist_ok=True)
            shutil.copy2(here, there)
    return src


def build(build_dir, targets, jobs):
    r = run(["cmake", "--build", build_dir, f"-j{jobs}", "--target", *targets])
    return r.returncode == 0, r.stdout


FAILED = re.compile(r"^\[  FAILED  \] (\S+?\.\S+?)(?: \(|, where|$)", re.M)


def failing(binary, env, shards, gtest_filter=None):
    """Names of the failing tests of a test program, run in shards side by side."""
    procs = []
    for i in range(shards):
        e = dict(env, GTEST_TOTAL_SHARDS=str(shards), GTEST_SHARD_INDEX=str(i))
        cmd = [binary] + ([f"--gtest_filter={gtest_filter}"] if gtest_filter else [])
        procs.append(subprocess.Popen(cmd, env=e, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True))
    names, crashed = set(), False
    for p in procs:
        out, _ = p.communicate()
        names.update(FAILED.findall(out))
        if p.returncode != 0 and not FAILED.findall(out):
            crashed = True
    if crashed and not names:
        names.add(os.path.basename(binary) + " (crashed)")
    return names


def stop(signum, frame):
    # A run stopped from outside still puts the patched source back (see the finally below).
    raise KeyboardInterrupt


def main():
    signal.signal(signal.SIGTERM, stop)
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--work", default="/tmp/dirtline-mutation")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--app", action="store_true", help="also run the run tests of the game program")
    ap.add_argument("--only", nargs="*", help="names (as in the table) to mutate")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--reuse", action="store_true", help="keep an earlier copy of the tree and its build")
    ap.add_argument("--overlay", nargs="*", help="start from the last commit and take only these paths "
                    "from the working tree (when other work in the tree does not build)")
    args = ap.parse_args()

    mutants = [m for m in MUTANTS if not args.only or m[0] in args.only]
    if args.list:
        for m in mutants:
            print(m[0], m[1])
        return 0
    os.makedirs(args.work, exist_ok=True)
    src = os.path.join(args.work, "src") if args.reuse else copy_tree(args.work, args.overlay)
    build_dir = os.path.join(args.work, "build")
    # Check every pattern before spending time on builds.
    originals = {}
    for name, path, pattern in mutants:
        text = originals.setdefault(path, open(os.path.join(src, path)).read())
        found = list(re.finditer(pattern, text))
        if len(found) != 1:
            print(f"{name}: the pattern matches {len(found)} times in {path}", file=sys.stderr)
            return 2

    r = run(["cmake", "-S", src, "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release"])
    if r.returncode != 0:
        print(r.stdout, file=sys.stderr)
        return 2
    stages = [("tests_game_riding", None), ("tests_game_scenes", None)]
    if args.app:
        stages.append(("tests_app", "RunStart.*:Ragdoll.*:LevelRun*.*:RunTrace*.*"))
    targets = [s[0] for s in stages]
    # The build folder is outside the copy, so the tests are told where its content is.
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null", ASAN_OPTIONS="detect_leaks=0",
               DIRTLINE_CONTENT_DIR=os.path.join(src, "content"))
    shards = max(1, args.jobs)

    def caught():
        for binary, flt in stages:
            names = failing(os.path.join(build_dir, "tests", binary), env, shards, flt) - baseline
            if names:
                return names
        return set()

    ok, out = build(build_dir, targets, args.jobs)
    if not ok:
        print(out[-4000:], file=sys.stderr)
        return 2
    baseline = set()
    baseline = caught()
    if baseline:
        print("failing before any change (left out of the table):", ", ".join(sorted(baseline)))

    rows = []
    for name, path, pattern in mutants:
        cells = []
        for label, factor in FACTORS:
            full = os.path.join(src, path)
            text = originals[path]
            m = re.search(pattern, text)
            value = float(m.group(1)) * factor
            literal = repr(value) if "." in repr(value) else repr(value) + ".0"
            mutated = text[: m.start(1)] + literal + text[m.end(1):]
            with open(full, "w") as f:
                f.write(mutated)
            started = time.time()
            try:
                ok, out = build(build_dir, targets, args.jobs)
                cell = "does not build" if not ok else (", ".join(sorted(caught())) or "survives")
            finally:
                with open(full, "w") as f:
                    f.write(text)
            cells.append(cell)
            print(f"{name} {label}: {cell}  ({time.time() - started:.0f} s)", flush=True)
        rows.append((name, *cells))
    build(build_dir, targets, args.jobs)

    table = ["| constant | x0.5 caught by | x2 caught by |", "|---|---|---|"]
    table += [f"| {n} | {a} | {b} |" for n, a, b in rows]
    text = "\n".join(table) + "\n"
    with open(os.path.join(args.work, "mutation-table.md"), "w") as f:
        f.write(text)
    print(text)
    return 1 if any("survives" in c for row in rows for c in row[1:]) else 0


if __name__ == "__main__":
    sys.exit(main())
