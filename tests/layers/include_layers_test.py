#!/usr/bin/env python3
"""Includes point down the layers. The layers are the src/ folders of the README's folder table,
highest first; every folder under src/platform/ is the platform layer. A file may include its own
layer and the ones below it, never one above.

include_layers_test.py REPO            checks REPO/src against REPO/README.md
include_layers_test.py REPO --planted  checks that a planted upward include is caught
"""
import pathlib
import re
import shutil
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
TABLE_ROW = re.compile(r"^\| `src/([a-z]+)/` \|", re.MULTILINE)


def layer_order(readme):
    """Lowest first, as the table lists them highest first."""
    names = TABLE_ROW.findall(readme.read_text(encoding="utf-8"))
    if "platform" not in names or len(names) < 3:
        sys.exit(f"{readme}: its folder table lists no src/ layers")
    return list(reversed(names))


def violations(root):
    order = layer_order(root / "README.md")
    rank = {name: i for i, name in enumerate(order)}
    found = []
    src = root / "src"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        own = path.relative_to(src).parts[0]
        if own not in rank:
            found.append(f"src/{path.relative_to(src)}: folder {own}/ is not in the README's table")
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            layer = target.split("/")[0]
            if layer in rank and rank[layer] > rank[own]:
                found.append(f"src/{path.relative_to(src)} includes {target}: {own}/ is below "
                             f"{layer}/ (lowest first: {', '.join(order)})")
    return found


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    if "--planted" in sys.argv[2:]:
        # The check itself: a copy with one upward include in each kind of file must fail.
        with tempfile.TemporaryDirectory() as scratch:
            copy = pathlib.Path(scratch)
            shutil.copy(root / "README.md", copy / "README.md")
            shutil.copytree(root / "src", copy / "src")
            planted = {
                "src/platform/World.cpp": '#include "core/DataManager.h"\n',
                "src/core/DataManager.h": '#include "scene/GameManager.h"\n',
            }
            for rel, line in planted.items():
                f = copy / rel
                f.write_text(f.read_text(encoding="utf-8") + line, encoding="utf-8")
            found = violations(copy)
            for rel in planted:
                if not any(v.startswith(rel + " includes") for v in found):
                    print(f"FAIL: the planted include in {rel} went unnoticed")
                    return 1
            if len(found) != len(planted):
                print("FAIL: more than the planted includes reported:\n" + "\n".join(found))
                return 1
        print("ok")
        return 0
    found = violations(root)
    for v in found:
        print("FAIL:", v)
    if found:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
