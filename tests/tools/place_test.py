#!/usr/bin/env python3
"""tools/levels/place.py on a scratch copy of the repository: two designs swap places in
numbering.py, and each one's files, texts and doc rows follow it to its new number; a second
run changes nothing."""
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile

root = sys.argv[1]
scratch = tempfile.mkdtemp(prefix="quibble-place-")
try:
    for part in ["assets", "docs", os.path.join("tools", "levels"), os.path.join("tools", "layout")]:
        shutil.copytree(os.path.join(root, part), os.path.join(scratch, part),
                        ignore=shutil.ignore_patterns("__pycache__"))
    old = json.load(open(os.path.join(root, "assets", "levels", "designs.json")))
    # One design of the first twenty, whose play position differs from its number, and a late one.
    early, late = "monkey", "purple_box"
    numbering = os.path.join(scratch, "tools", "levels", "numbering.py")
    text = open(numbering).read()
    text = text.replace(f'"{early}"', '"@@"').replace(f'"{late}"', f'"{early}"').replace(
        '"@@"', f'"{late}"')
    open(numbering, "w").write(text)

    def row(path, prefix):
        return next(l for l in open(path, encoding="utf-8") if l.startswith(prefix))

    csv = os.path.join("assets", "text", "levels.csv")
    before = {d: {k: row(os.path.join(root, csv), f"{k}_Level_{old[d]},").split(",", 1)[1]
                  for k in ("Text", "Hint", "Win")} for d in (early, late)}
    subprocess.run([sys.executable, os.path.join(scratch, "tools", "levels", "place.py"),
                    "--root", scratch], check=True, capture_output=True)
    new = json.load(open(os.path.join(scratch, "assets", "levels", "designs.json")))
    failures = []
    if (new[early], new[late]) != (old[late], old[early]):
        failures.append(f"designs.json: {early} {new[early]}, {late} {new[late]}")
    doc = os.path.join(scratch, "docs", "levels.md")
    def played(path, design):
        return next(l.split("|")[2].strip() for l in open(path, encoding="utf-8")
                    if f"| `{design}` |" in l)

    old_doc = os.path.join(root, "docs", "levels.md")
    for design, played in ((early, played(old_doc, late)), (late, played(old_doc, early))):
        n = new[design]
        for kind, tail in before[design].items():
            got = row(os.path.join(scratch, csv), f"{kind}_Level_{n},").split(",", 1)[1]
            if got != tail:
                failures.append(f"{kind}_Level_{n} is not {design}'s text: {got[:40]}")
        comment = json.load(open(os.path.join(scratch, "assets", "levels",
                                              f"level_{n:02d}.json")))["comment"]
        if f"design {design}:" not in comment:
            failures.append(f"level_{n:02d}.json: {comment}")
        if not row(doc, f"| {n} | {played} | `{design}` |"):
            failures.append(f"docs: no row | {n} | {played} | `{design}`")
    def chance(path, n):
        return next(l.split("|")[2:] for l in open(path, encoding="utf-8")
                    if l.startswith(f"| {n} |") and l.count("|") == 4)

    chance_old, chance_new = chance(os.path.join(root, "docs", "levels.md"), old[late]), chance(doc, new[late])
    if chance_new != chance_old:
        failures.append(f"docs: chance row of {late}: {chance_new} instead of {chance_old}")
    again = tempfile.mkdtemp(prefix="quibble-place-again-")
    shutil.copytree(scratch, again, dirs_exist_ok=True)
    subprocess.run([sys.executable, os.path.join(again, "tools", "levels", "place.py"),
                    "--root", again], check=True, capture_output=True)
    for part in ["assets", "docs"]:
        cmp = filecmp.dircmp(os.path.join(scratch, part), os.path.join(again, part))
        if cmp.diff_files or cmp.left_only or cmp.right_only:
            failures.append(f"a second run changed {part}")
    shutil.rmtree(again)
    if failures:
        sys.exit("place: " + "\n".join(failures))
finally:
    shutil.rmtree(scratch)
