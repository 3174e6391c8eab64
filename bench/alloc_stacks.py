#!/usr/bin/env python3
"""Groups the allocation stacks a benchmark printed with DIRTLINE_ALLOC_TRACE set, names their
frames with addr2line and lists the commonest first.

  DIRTLINE_ALLOC_TRACE=500 build/bench/bench_ride_test_track --benchmark_filter=/0 2> stacks.txt
  python3 bench/alloc_stacks.py stacks.txt --per 500 [--frames 8] [--top 30]

DIRTLINE_ALLOC_TRACE=N traces the first N steady frames of the run.

--per N divides the counts by N (the number of traced frames), so the list reads per frame.
Frames in the C library, the C++ runtime and the counter itself are left out of the listing.
"""
import argparse
import collections
import subprocess
import sys

SKIP = ("libc.so", "libstdc++", "ld-linux", "libgcc")


def stacks(lines):
    stack = None
    for line in lines:
        line = line.rstrip("\n")
        if line == "alloc":
            if stack is not None:
                yield tuple(stack)
            stack = []
        elif line.startswith("  ") and stack is not None and "+0x" in line:
            obj, off = line.strip().rsplit("+0x", 1)
            stack.append((obj, int(off, 16)))
    if stack is not None:
        yield tuple(stack)


def names(frames):
    by_object = collections.defaultdict(set)
    for obj, off in frames:
        by_object[obj].add(off)
    named = {}
    for obj, offs in by_object.items():
        offs = sorted(offs)
        try:
            out = subprocess.run(["addr2line", "-f", "-C", "-e", obj] + [hex(o - 1) for o in offs],
                                 capture_output=True, text=True, check=True).stdout.splitlines()
        except (subprocess.CalledProcessError, FileNotFoundError):
            out = []
        for i, off in enumerate(offs):
            fn = out[2 * i] if 2 * i < len(out) else "??"
            if fn == "??":
                fn = f"{obj.rsplit('/', 1)[-1]}+{off:#x}"
            named[(obj, off)] = short(fn)
    return named


def short(name):
    """The function's name without its template arguments and parameter list."""
    out, depth = [], 0
    for i, ch in enumerate(name):
        if ch in "<(" and not name[:i].endswith("operator"):
            depth += 1
        elif ch in ">)" and depth > 0:
            depth -= 1
            continue
        if depth == 0:
            out.append(ch)
    return "".join(out).replace(" const", "").strip() or name


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("file")
    ap.add_argument("--frames", type=int, default=8)
    ap.add_argument("--top", type=int, default=30)
    ap.add_argument("--per", type=float, default=1.0)
    a = ap.parse_args()
    with open(a.file, errors="replace") as f:
        counted = collections.Counter(stacks(f))
    frames = {fr for st in counted for fr in st}
    named = names(frames)
    grouped = collections.Counter()
    for st, n in counted.items():
        shown = [named[fr] for fr in st if not any(s in fr[0] for s in SKIP) and "bench::" not in named[fr]
                 and not named[fr].startswith(("malloc", "operator new"))]
        grouped[tuple(shown[: a.frames])] += n
    total = sum(counted.values())
    print(f"{total / a.per:.1f} allocations ({total} traced)")
    for st, n in grouped.most_common(a.top):
        print(f"{n / a.per:8.1f}  " + "\n          ".join(st) + "\n")


if __name__ == "__main__":
    sys.exit(main())
