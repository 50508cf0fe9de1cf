#!/usr/bin/env python3
"""Places the levels where numbering.py puts them. A level's number is its catalogue position,
and everything of a level is filed under it: its template and replay scripts, its texts
(Text_Level_N, Hint_Level_N, Win_Level_N and a question piece's Piece_Level_N in
assets/text/levels.csv) and its rows in docs/levels.md. After moving designs inside
`BY_DIFFICULTY`, run this (before any generator):

    scripts/python tools/levels/place.py [--root DIR] [--from DESIGNS_JSON] [--take GIT_REF ...]

It reads where each design is now from assets/levels/designs.json (or --from), moves every
design's text rows and doc rows to its new number, then writes the level files afresh with all
generators of tools/levels and the catalogue with tools/layout/make_ui.py. Rows under a number
that no design in designs.json had (a new design's, written under the number it gets) stay put.

--take REF brings in the designs that another branch added (those in REF's designs.json and not
in ours): their text rows and doc rows, read from REF under REF's numbers, land under the numbers
numbering.py gives them here. For merging level branches whose numbers collide."""
import argparse
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TEXT_KEY = re.compile(r"(Text|Hint|Win|Piece)_Level_(\d+)")
KINDS = {"Text": 0, "Hint": 1, "Win": 2, "Piece": 3}


def new_numbers(root):
    """numbering.py of the tree at root: design -> number, design -> played position (from 1)."""
    sys.path.insert(0, os.path.join(root, "tools", "levels"))
    try:
        import numbering
    finally:
        sys.path.pop(0)
    numbers = numbering.numbers()
    return numbers, {d: numbering.PLAY.index(n) + 1 for d, n in numbers.items()}


def renumbering(old, new):
    """Old number -> new number of every design placed before and now."""
    gone = sorted(set(old) - set(new))
    if gone:
        sys.exit(f"place.py: {', '.join(gone)} left numbering.BY_DIFFICULTY; "
                 "remove its texts and rows by hand first")
    return {old[d]: new[d] for d in old}


def git_show(root, ref, path):
    return subprocess.run(["git", "-C", root, "show", f"{ref}:{path}"], check=True,
                          capture_output=True, encoding="utf-8").stdout


def taken_rows(root, refs, ours, numbers):
    """Per branch: its new designs' text lines and doc lines, renumbered to here."""
    texts, docs = [], []
    for ref in refs:
        theirs = json.loads(git_show(root, ref, "assets/levels/designs.json"))
        new = {theirs[d]: numbers[d] for d in theirs if d not in ours}
        missing = sorted(d for d in theirs if d not in ours and d not in numbers)
        if missing:
            sys.exit(f"place.py: {ref} adds {', '.join(missing)}; put them in BY_DIFFICULTY")
        for line in git_show(root, ref, "assets/text/levels.csv").splitlines(keepends=True):
            m = TEXT_KEY.fullmatch(line.partition(",")[0])
            if m and int(m.group(2)) in new:
                texts.append(f"{m.group(1)}_Level_{new[int(m.group(2))]},{line.partition(',')[2]}")
        for line in git_show(root, ref, "docs/levels.md").split("\n"):
            c = cells(line) if line.startswith("|") else []
            if len(c) > 2 and c[2].strip("`") in theirs and c[2].strip("`") not in ours:
                docs.append(line)
            elif len(c) == 3 and c[0].isdigit() and int(c[0]) in new:
                docs.append(moved(line, new))
    return texts, docs


def move_texts(path, moves, taken=()):
    with open(path, encoding="utf-8", newline="") as f:
        lines = f.read().splitlines(keepends=True)
    if lines and not lines[-1].endswith("\n"):
        lines[-1] += "\n"
    header, rest = lines[:1], lines[1:] + [(line, True) for line in taken]
    others, rows, seen = [], [], set()
    for line in rest:
        line, renumbered = line if isinstance(line, tuple) else (line, False)
        key, _, tail = line.partition(",")
        m = TEXT_KEY.fullmatch(key)
        if not m:
            others.append(line)
            continue
        kind, n = m.group(1), int(m.group(2))
        n = n if renumbered else moves.get(n, n)
        new_key = f"{kind}_Level_{n}"
        if new_key in seen:
            sys.exit(f"place.py: {path}: two rows would be {new_key}; a new design's texts sit "
                     "under a number that another design moves to")
        seen.add(new_key)
        rows.append(((n, KINDS[kind]), f"{new_key},{tail}"))
    rows.sort(key=lambda r: r[0])
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.writelines(header + others + [line for _, line in rows])


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def move_doc_rows(path, numbers, played, moves, taken=()):
    """The level table (Level | Played | Design | ...) is ordered by Played, the chance table
    (Level | Before | Now) by Level with its mean row last."""
    taken_levels = [r for r in taken if len(cells(r)) > 3]
    taken_chances = [r for r in taken if len(cells(r)) == 3]
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    out, i = [], 0
    while i < len(lines):
        head = cells(lines[i]) if lines[i].startswith("|") else []
        if head[:3] not in (["Level", "Played", "Design"], ["Level", "Before", "Now"]):
            out.append(lines[i])
            i += 1
            continue
        out += lines[i:i + 2]
        i += 2
        body = []
        while i < len(lines) and lines[i].startswith("|"):
            body.append(lines[i])
            i += 1
        if head[1] == "Played":
            out += sorted((with_number(r, numbers, played) for r in body + taken_levels),
                          key=sort_played)
        else:
            mean = [r for r in body if not cells(r)[0].isdigit()]
            rows = [moved(r, moves) for r in body if cells(r)[0].isdigit()] + taken_chances
            out += sorted(rows, key=lambda r: int(cells(r)[0])) + mean
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out))


def with_number(row, numbers, played):
    c = cells(row)
    design = c[2].strip("`")
    if design not in numbers:
        return row
    parts = row.split("|")
    parts[1], parts[2] = f" {numbers[design]} ", f" {played[design]} "
    return "|".join(parts)


def sort_played(row):
    c = cells(row)
    return int(c[1]) if c[1].isdigit() else 1 << 30


def moved(row, moves):
    parts = row.split("|")
    n = int(parts[1])
    parts[1] = f" {moves.get(n, n)} "
    return "|".join(parts)


def regenerate(root):
    assets = os.path.join(root, "assets")
    levels = os.path.join(assets, "levels")
    for name in os.listdir(levels):
        if re.fullmatch(r"level_\d+\.(json|solution|wrong\d*)", name):
            os.remove(os.path.join(levels, name))
    tools = os.path.join(root, "tools")
    generators = sorted(n for n in os.listdir(os.path.join(tools, "levels"))
                        if re.fullmatch(r"make_\w+\.py", n))
    for script in [os.path.join(tools, "levels", g) for g in generators] + [
            os.path.join(tools, "layout", "make_ui.py")]:
        if subprocess.run([sys.executable, script, "--assets", assets]).returncode:
            sys.exit(f"place.py: {script} failed (the glyphs need python3-pil); the texts and "
                     "docs are placed already: fix it and run the generators")


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--root", default=os.path.join(HERE, "..", ".."))
    p.add_argument("--from", dest="old", help="where the designs are now (a designs.json)")
    p.add_argument("--take", action="append", default=[], metavar="GIT_REF",
                   help="bring in the texts and doc rows of the designs this branch added")
    args = p.parse_args(argv)
    root = os.path.abspath(args.root)
    with open(args.old or os.path.join(root, "assets", "levels", "designs.json"),
              encoding="utf-8") as f:
        old = json.load(f)
    numbers, played = new_numbers(root)
    moves = renumbering(old, numbers)
    texts, docs = taken_rows(root, args.take, old, numbers)
    move_texts(os.path.join(root, "assets", "text", "levels.csv"), moves, texts)
    move_doc_rows(os.path.join(root, "docs", "levels.md"), numbers, played, moves, docs)
    regenerate(root)
    for design in sorted(old, key=numbers.get):
        if old[design] != numbers[design]:
            print(f"{design}: level {old[design]} -> {numbers[design]}")


if __name__ == "__main__":
    main()
