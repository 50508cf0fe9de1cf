#!/usr/bin/python3
"""Every character that the game can draw has a glyph in the faces the browser build ships: the
faces are cut as the web build cuts them, and each character of the texts and scenes under
assets/ and of the string literals of the code under src/ (the stand-in ads' labels, say) must be
in one of them. Usage: font_glyphs_test.py ROOT"""
import json
import os
import re
import sys
import tempfile
import unicodedata

from fontTools.ttLib import TTFont

ROOT = sys.argv[1]
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import subset_fonts  # noqa: E402

STRING = re.compile(r'("(?:[^"\\\n]|\\.)*")|//[^\n]*|/\*.*?\*/|\'(?:[^\'\\\n]|\\.)*\'', re.S)


def drawn_strings():
    """(where, text) of everything that may reach a label."""
    for top, _, names in os.walk(os.path.join(ROOT, "assets")):
        for name in names:
            path = os.path.join(top, name)
            if name.endswith(".csv") or name.endswith(".txt"):
                with open(path, encoding="utf-8") as f:
                    yield path, f.read()
            elif name.endswith(".json"):
                with open(path, encoding="utf-8") as f:
                    stack = [json.load(f)]
                while stack:
                    node = stack.pop()
                    if isinstance(node, str):
                        yield path, node
                    elif isinstance(node, dict):
                        stack.extend(node.values())
                    elif isinstance(node, list):
                        stack.extend(node)
    for top, _, names in os.walk(os.path.join(ROOT, "src")):
        for name in names:
            if name.endswith((".cpp", ".h")):
                path = os.path.join(top, name)
                with open(path, encoding="utf-8") as f:
                    for m in STRING.finditer(f.read()):
                        if m.group(1):
                            yield path, m.group(1)[1:-1]


def main():
    out = tempfile.mkdtemp(prefix="quibble-fonts-")
    sys.argv = ["subset_fonts.py", os.path.join(ROOT, "assets"), os.path.join(ROOT, "src"),
                "/usr/share/fonts", out]
    subset_fonts.main()
    covered = set()
    for top, _, names in os.walk(out):
        for name in names:
            if name.endswith((".ttf", ".otf")) and "-names" not in name:
                covered.update(TTFont(os.path.join(top, name)).getBestCmap())
    missing = {}
    for where, text in drawn_strings():
        for c in text:
            # Line ends, joiners and variation selectors shape text; they are no glyph.
            if c in "\n\r\t" or unicodedata.category(c) in ("Cc", "Cf", "Mn"):
                continue
            if ord(c) not in covered:
                missing.setdefault(c, where)
    for c, where in sorted(missing.items()):
        print(f"no glyph for {c!r} (U+{ord(c):04X}), drawn from {os.path.relpath(where, ROOT)}")
    print(f"{len(missing)} characters without a glyph")
    sys.exit(1 if missing else 0)


if __name__ == "__main__":
    main()
