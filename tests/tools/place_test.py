#!/usr/bin/env python3
"""tools/levels/place.py on scratch copies of the repository.
- Two designs swap places in numbering.py: each one's files, texts and doc rows follow it to its
  new number, and a second run changes nothing.
- A merge: our tree lacks a design that another branch added under another number; --take
  brings its texts and doc rows in under the number it gets here."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

root = sys.argv[1]
CSV = os.path.join("assets", "text", "levels.csv")
DOC = os.path.join("docs", "levels.md")
failures = []


def copy_tree(into):
    for part in ["assets", "docs", os.path.join("tools", "levels"), os.path.join("tools", "layout")]:
        shutil.copytree(os.path.join(root, part), os.path.join(into, part),
                        ignore=shutil.ignore_patterns("__pycache__"))


def place(tree, *args):
    subprocess.run([sys.executable, os.path.join(tree, "tools", "levels", "place.py"),
                    "--root", tree, *args], check=True, capture_output=True)


def designs(tree):
    with open(os.path.join(tree, "assets", "levels", "designs.json"), encoding="utf-8") as f:
        return json.load(f)


def lines(tree, path):
    with open(os.path.join(tree, path), encoding="utf-8") as f:
        return f.read().splitlines()


def texts(tree, n):
    """Text, hint and win of level n, without their keys."""
    rows = {l.split(",", 1)[0]: l.split(",", 1)[1] for l in lines(tree, CSV)[1:]}
    return [rows.get(f"{kind}_Level_{n}") for kind in ("Text", "Hint", "Win")]


def level_row(tree, design):
    """Level and Played of the design's row in the level table, and the rest of the row."""
    row = next((l for l in lines(tree, DOC) if f"| `{design}` |" in l), "|||")
    c = row.split("|")
    return c[1].strip(), c[2].strip(), c[3:]


def chance_row(tree, n):
    return next((l.split("|")[2:] for l in lines(tree, DOC)
                 if l.startswith(f"| {n} |") and l.count("|") == 4), None)


def edit_numbering(tree, edit):
    path = os.path.join(tree, "tools", "levels", "numbering.py")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    with open(path, "w", encoding="utf-8") as f:
        f.write(edit(text))


def check_follows(design, tree_before, tree_after):
    old, new = designs(tree_before)[design], designs(tree_after)[design]
    if texts(tree_after, new) != texts(tree_before, old):
        failures.append(f"{design}: the texts of level {new} are not its own")
    comment = json.load(open(os.path.join(tree_after, "assets", "levels",
                                          f"level_{new:02d}.json")))["comment"]
    if f"design {design}:" not in comment:
        failures.append(f"level_{new:02d}.json is not {design}: {comment}")
    if level_row(tree_after, design)[2] != level_row(tree_before, design)[2]:
        failures.append(f"docs: the row of {design} changed")
    if chance_row(tree_after, new) != chance_row(tree_before, old):
        failures.append(f"docs: chance row {new} is not {design}'s")


def swap():
    scratch = tempfile.mkdtemp(prefix="quibble-place-")
    try:
        copy_tree(scratch)
        # One design of the first twenty, whose play position differs from its number, and the
        # last one.
        early, late = "monkey", "purple_box"
        edit_numbering(scratch, lambda t: t.replace(f'"{early}"', '"@@"')
                       .replace(f'"{late}"', f'"{early}"').replace('"@@"', f'"{late}"'))
        place(scratch)
        old, new = designs(root), designs(scratch)
        if (new[early], new[late]) != (old[late], old[early]):
            failures.append(f"designs.json: {early} {new[early]}, {late} {new[late]}")
        for design, other in ((early, late), (late, early)):
            check_follows(design, root, scratch)
            if level_row(scratch, design)[:2] != level_row(root, other)[:2]:
                failures.append(f"docs: {design} is not at {other}'s level and play position")
        again = tempfile.mkdtemp(prefix="quibble-place-again-")
        shutil.copytree(scratch, again, dirs_exist_ok=True)
        place(again)
        if subprocess.run(["diff", "-r", "-q", scratch, again], capture_output=True).returncode:
            failures.append("a second run changed the tree")
        shutil.rmtree(again)
    finally:
        shutil.rmtree(scratch)


def take():
    # Theirs: the tree as it is, committed on a branch. Ours: the same without `newcomer` (its
    # rows and its designs.json entry), which numbering.py here puts last.
    scratch = tempfile.mkdtemp(prefix="quibble-take-")
    try:
        copy_tree(scratch)
        git = ["git", "-c", "user.name=t", "-c", "user.email=t@t", "-C", scratch]
        for step in (["init", "-q"], ["add", "-A"], ["commit", "-q", "-m", "theirs"],
                     ["branch", "theirs"]):
            subprocess.run(git + step, check=True, capture_output=True)
        old = designs(root)
        newcomer = next(d for d, n in old.items() if n == len(old) - 3)
        follower = next(d for d, n in old.items() if n == len(old) - 2)
        edit_numbering(scratch, lambda t: re.sub(rf'"{newcomer}",\s*', "", t).replace(
            "DESIGNS = sorted", f'BY_DIFFICULTY.append("{newcomer}")\nDESIGNS = sorted'))
        with open(os.path.join(scratch, "assets", "levels", "designs.json"), "w") as f:
            json.dump({d: n for d, n in old.items() if d != newcomer}, f)
        n = old[newcomer]
        keys = tuple(f"{k}_Level_{n}," for k in ("Text", "Hint", "Win"))
        csv = [l for l in lines(scratch, CSV) if not l.startswith(keys)]
        doc = [l for l in lines(scratch, DOC) if f"| `{newcomer}` |" not in l and
               not (l.startswith(f"| {n} |") and l.count("|") == 4)]
        for path, kept in ((CSV, csv), (DOC, doc)):
            with open(os.path.join(scratch, path), "w", encoding="utf-8") as f:
                f.write("\n".join(kept) + "\n")
        place(scratch, "--take", "theirs")
        if designs(scratch)[newcomer] != len(old):
            failures.append(f"take: {newcomer} is level {designs(scratch)[newcomer]}")
        for design in (newcomer, follower):
            check_follows(design, root, scratch)
    finally:
        shutil.rmtree(scratch)


swap()
take()
if failures:
    sys.exit("place: " + "\n".join(failures))
