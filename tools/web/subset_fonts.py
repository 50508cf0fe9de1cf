#!/usr/bin/python3
"""Subsets the game's fonts to the characters its content uses, for the browser build.

Usage: subset_fonts.py ASSETS_DIR SRC_DIR FONT_ROOT OUT_ROOT
       subset_fonts.py --characters ASSETS_DIR SRC_DIR   (prints the characters kept)
Every file under ASSETS_DIR that is text (texts, scenes, templates) and every string literal of
the code under SRC_DIR (labels the code makes, such as the stand-in ads') gives its characters;
printable ASCII is always kept (numbers, names typed at run time). The files keep their paths
under OUT_ROOT, so the game opens them where it opens them on the desktop, but for the CJK
collections: their first three faces (Japanese, Korean, Simplified Chinese) become one file each
beside them (NotoSansCJKjp-Regular.otf, ...), which the page fetches when a language needs it,
and a small stand-in of each (NotoSansCJKjp-Regular-names.otf) holds only the characters of
labels drawn in a fixed language (the language list's names), so that a Latin player who opens
the list fetches nothing.
"""
import json
import os
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FILES = [
    "truetype/noto/NotoSans-Regular.ttf",
    "truetype/noto/NotoSans-Bold.ttf",
    "truetype/noto/NotoColorEmoji.ttf",
    "opentype/noto/NotoSansCJK-Regular.ttc",
    "opentype/noto/NotoSansCJK-Bold.ttc",
]
# The collections' faces in their order, by the suffix of their own file.
CJK_FACES = ["jp", "kr", "sc"]


# C++ string literals, and what could hide a quote from them: comments and character literals.
CODE_TOKENS = re.compile(r'("(?:[^"\\\n]|\\.)*")|//[^\n]*|/\*.*?\*/|\'(?:[^\'\\\n]|\\.)*\'', re.S)


def code_characters(src):
    chars = set()
    for top, _, names in os.walk(src):
        for name in names:
            if name.endswith((".cpp", ".h")):
                with open(os.path.join(top, name), encoding="utf-8") as f:
                    for m in CODE_TOKENS.finditer(f.read()):
                        if m.group(1):
                            chars.update(m.group(1)[1:-1])
    return chars


def content_characters(assets, src):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    chars.update(code_characters(src))
    for top, _, names in os.walk(assets):
        for name in names:
            if not name.endswith((".csv", ".json", ".txt")):
                continue
            with open(os.path.join(top, name), encoding="utf-8", errors="ignore") as f:
                chars.update(f.read())
    # Variation selectors and joiners shape emoji; the ellipsis and curly quotes stay for texts
    # that arrive at run time.
    chars.update("\u200d\ufe0f\u2026\u2019\u201c\u201d")
    return "".join(sorted(c for c in chars if c >= " "))


def fixed_language_characters(assets):
    """The characters of labels that name their own language (fontLanguage), and a space."""
    chars = {" "}

    def walk(node):
        if isinstance(node, dict):
            if "fontLanguage" in node and isinstance(node.get("text"), str):
                chars.update(node["text"])
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)

    for top, _, names in os.walk(assets):
        for name in names:
            if name.endswith(".json"):
                with open(os.path.join(top, name), encoding="utf-8") as f:
                    walk(json.load(f))
    return "".join(sorted(chars))


def subset_font(font, text):
    options = subset.Options()
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    options.drop_tables += ["DSIG"]
    sub = subset.Subsetter(options)
    sub.populate(text=text)
    sub.subset(font)
    return font


def main():
    if sys.argv[1] == "--characters":
        print(content_characters(sys.argv[2], sys.argv[3]))
        return
    assets, src, root, out = sys.argv[1:5]
    text = content_characters(assets, src)
    names = fixed_language_characters(assets)
    for rel in FILES:
        src = os.path.join(root, rel)
        dst = os.path.join(out, rel)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if rel.endswith(".ttc"):
            # NotoSansCJK-Bold.ttc -> NotoSansCJKjp-Bold.otf, ...
            family, weight = os.path.basename(rel)[: -len(".ttc")].split("-")
            for i, suffix in enumerate(CJK_FACES):
                face = os.path.join(os.path.dirname(dst), f"{family}{suffix}-{weight}.otf")
                subset_font(TTFont(src, fontNumber=i), text).save(face)
                small = face[: -len(".otf")] + "-names.otf"
                subset_font(TTFont(src, fontNumber=i), names).save(small)
                print(f"fonts: {rel} face {i} -> {os.path.getsize(face)} bytes, "
                      f"its names {os.path.getsize(small)}")
        else:
            subset_font(TTFont(src), text).save(dst)
            print(f"fonts: {rel} {os.path.getsize(src)} -> {os.path.getsize(dst)} bytes")


if __name__ == "__main__":
    main()
