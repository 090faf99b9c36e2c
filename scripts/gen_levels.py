#!/usr/bin/env python3
"""Writes the level templates assets/Resources/Prefabs/Level/Level N.json and Design.json.

Each level is one file, scripts/levels/level_NN.py, built of the pieces in level_parts.py:
  LEVEL = {"bg": colour, "hint": the pin the hint hand points at, "pieces": [...],
           optionally "mirror": True (built flipped left to right)}
  IDEA = what the player has to see; SOLUTION = the order(s) that clear it
  MAY_STAY_IN = [pins a clearing order may leave in] (optional)
  LEGACY = True while a level is still of the old design (the quick check holds it to the
           old rules; the full check to every rule)
  GUIDE = {"kind": the kind of piece the level is the first to bring ("pin"), "pin": the pin
           the hand drags, "caption": the line under the HUD} (optional: the first-time guide,
           shown once per kind, the first time a player meets the kind)
A designer adds a level by adding its file; no C++ changes.

    python3 scripts/gen_levels.py
"""
import glob
import importlib.util
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import level_parts  # noqa: E402

OUT = os.path.join(HERE, "..", "assets", "Resources", "Prefabs", "Level")


def load_levels():
    """Every level file by its number; the numbers must run from 1 without a gap."""
    levels = {}
    for path in glob.glob(os.path.join(HERE, "levels", "level_*.py")):
        m = re.fullmatch(r"level_(\d+)\.py", os.path.basename(path))
        if not m:
            continue
        spec = importlib.util.spec_from_file_location("level_%s" % m.group(1), path)
        module = importlib.util.module_from_spec(spec)
        spec.loader.exec_module(module)
        for name in ("LEVEL", "IDEA", "SOLUTION"):
            if not hasattr(module, name):
                raise SystemExit("%s: %s is missing" % (path, name))
        levels[int(m.group(1))] = module
    numbers = sorted(levels)
    if numbers != list(range(1, len(numbers) + 1)):
        raise SystemExit("scripts/levels: level numbers must run from 1 without a gap, found %s" % numbers)
    return levels


def guide_of(n, module, pins):
    """The level's first-time guide as Design.json holds it, checked against the level."""
    g = getattr(module, "GUIDE", None)
    if g is None:
        return None
    where = "scripts/levels/level_%02d.py: GUIDE" % n
    if not isinstance(g, dict) or set(g) != {"kind", "pin", "caption"}:
        raise SystemExit("%s must have exactly kind, pin and caption" % where)
    if not isinstance(g["kind"], str) or not re.fullmatch(r"[a-z][a-z0-9_]*", g["kind"]):
        raise SystemExit("%s kind must be a lower-case name such as \"pin\"" % where)
    if not isinstance(g["pin"], int) or not 1 <= g["pin"] <= pins:
        raise SystemExit("%s pin must be a pin of the level, 1 to %d" % (where, pins))
    if not isinstance(g["caption"], str) or not g["caption"] or "\n" in g["caption"]:
        raise SystemExit("%s caption must be one line of text" % where)
    return {"kind": g["kind"], "pin": g["pin"], "caption": g["caption"]}


def pieces_of(pieces):
    """What a designer reads of a level's pieces: "3 pins (1 locked), big ball, divider, ..."."""
    count = {}
    for piece in pieces:
        kind = piece[0]
        if kind == "bowl":
            kind = "bowl" if piece[3] > 0 else "fake bowl"
        elif kind == "multiply":
            kind = "x%d block" % piece[3]
        elif kind == "minus":
            kind = "minus block"
        elif kind == "gen" and len(piece) > 7 and piece[7]:
            kind = "big"  # a generator of one big ball
        count[kind] = count.get(kind, 0) + 1
    pins = count.get("pin", 0) + count.get("lock", 0)
    words = ["%d pin%s" % (pins, "" if pins == 1 else "s") + (" (%d locked)" % count["lock"] if "lock" in count else "")]
    names = [("big", "big ball", "big balls"), ("gen", "heap of small balls", "heaps of small balls"),
             ("x2 block", "x2 block", "x2 blocks"), ("x3 block", "x3 block", "x3 blocks"),
             ("minus block", "minus block", "minus blocks"), ("divider", "divider", "dividers"),
             ("bouncer", "spring pad", "spring pads"), ("breakable", "breakable wall", "breakable walls"),
             ("conveyor", "belt", "belts"), ("hole", "hole", "holes"), ("bowl", "bottle", "bottles"),
             ("fake bowl", "fake bottle", "fake bottles")]
    for kind, one, many in names:
        n = count.get(kind, 0)
        if n:
            words.append(one if n == 1 else "%d %s" % (n, many))
    return ", ".join(words)


def main():
    levels = load_levels()
    colours = [m.LEVEL["bg"] for m in levels.values()]
    assert len(set(colours)) == len(colours), "every level has its own colour"
    os.makedirs(OUT, exist_ok=True)
    design = {}
    for n, module in sorted(levels.items()):
        entry = {"idea": module.IDEA, "solution": module.SOLUTION, "pieces": pieces_of(module.LEVEL["pieces"])}
        if getattr(module, "WRONG", None):
            entry["wrong"] = module.WRONG
        if getattr(module, "MAY_STAY_IN", None):
            entry["mayStayIn"] = list(module.MAY_STAY_IN)
        if getattr(module, "LEGACY", False):
            entry["legacy"] = True
        level = module.LEVEL
        L = level_parts.Layout("Level %d" % n, level["bg"])
        level_parts.build_layout(L, level["pieces"], level.get("mirror", False))
        guide = guide_of(n, module, len(L.pins))
        if guide:
            entry["guide"] = guide
        design[str(n)] = entry
        L.hint_at(level["hint"])
        with open(os.path.join(OUT, "Level %d.json" % n), "w") as f:
            json.dump(L.build(), f, indent=1)
            f.write("\n")
    with open(os.path.join(OUT, "Design.json"), "w") as f:
        json.dump(design, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
