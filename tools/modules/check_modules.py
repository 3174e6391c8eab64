#!/usr/bin/env python3
"""Checks the module graph of engine/ and game/ against the code.

Every folder of engine/ and game/ is one module, declared by its CMakeLists.txt with
    dirtline_module(<name> DEPENDS <targets...>)
This tool reads those declarations and every #include "engine/..." / "game/..." of each module's
sources and headers, and fails (exit 1) when
  - a module includes a header of a module it does not declare, directly or through what it
    declares (its declared dependencies' own declarations count, as CMake links them PUBLIC);
  - the declared graph has a cycle (the cycle is printed);
  - engine/ includes anything of game/.
Usage: check_modules.py [SOURCE_ROOT]   (default: the repository holding this script)
"""
import os
import re
import sys

DECL = re.compile(r"dirtline_module\(\s*([\w-]+)(?:\s+DEPENDS\s+([^)]*))?\)", re.S)
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|game)/[\w-]+)/', re.M)


def module_of(rel_folder):
    parts = rel_folder.split("/")
    return parts[0] + "_" + parts[1] if len(parts) >= 2 else None


def read_modules(root):
    modules = {}
    for area in ("engine", "game"):
        base = os.path.join(root, area)
        for name in sorted(os.listdir(base)):
            cm = os.path.join(base, name, "CMakeLists.txt")
            if not os.path.isfile(cm):
                continue
            text = open(cm, encoding="utf-8").read()
            m = DECL.search(text)
            if not m:
                continue
            deps = [d for d in (m.group(2) or "").split() if d.startswith(("engine_", "game_"))]
            modules[m.group(1)] = {"folder": f"{area}/{name}", "deps": deps}
    return modules


def includes_of(root, folder):
    found = {}
    for dirpath, _, files in os.walk(os.path.join(root, folder)):
        for f in files:
            if not f.endswith((".h", ".cpp", ".hpp")):
                continue
            path = os.path.join(dirpath, f)
            for inc in INCLUDE.findall(open(path, encoding="utf-8", errors="replace").read()):
                found.setdefault(module_of(inc), []).append(os.path.relpath(path, root))
    return found


def reachable(modules, start):
    seen, stack = set(), list(modules[start]["deps"])
    while stack:
        d = stack.pop()
        if d in seen or d not in modules:
            continue
        seen.add(d)
        stack.extend(modules[d]["deps"])
    return seen


def find_cycle(modules):
    state, path = {}, []

    def visit(n):
        state[n] = 1
        path.append(n)
        for d in modules[n]["deps"]:
            if d not in modules:
                continue
            if state.get(d) == 1:
                return path[path.index(d):] + [d]
            if d not in state:
                c = visit(d)
                if c:
                    return c
        path.pop()
        state[n] = 2
        return None

    for n in sorted(modules):
        if n not in state:
            c = visit(n)
            if c:
                return c
    return None


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    modules = read_modules(root)
    faults = []
    cycle = find_cycle(modules)
    if cycle:
        faults.append("the declared module graph has a cycle: " + " -> ".join(cycle))
    for name, m in sorted(modules.items()):
        allowed = reachable(modules, name) | {name}
        for target, files in sorted(includes_of(root, m["folder"]).items()):
            if name.startswith("engine_") and target.startswith("game_"):
                faults.append(f"{name} includes the game ({target}) in {files[0]}")
            elif target not in allowed:
                faults.append(f"{name} includes {target} without declaring it ({files[0]}"
                              + (f" and {len(files) - 1} more" if len(files) > 1 else "") + ")")
    for f in faults:
        print("check_modules: " + f)
    if not faults:
        print(f"check_modules: {len(modules)} modules, no cycle, every include declared")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
