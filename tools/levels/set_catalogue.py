#!/usr/bin/env python3
"""Writes the catalogue (the `levels` list of the GameManager in the loading scene) in the order
below. The order texts of the remote settings name catalogue positions, and players meet
positions 1,5,3,17,15,13,11,7,9,18,19,16,20,2,4,6,10,12,8,14 first, then 21 to 40; the list is
arranged so that difficulty rises along that play order (see docs/levels.md)."""
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = os.path.join(HERE, "..", "..", "assets", "scenes", "LoadingScene.json")
# Read by tools/layout/make_ui.py when it writes the loading scene.
ORDER_FILE = os.path.join(HERE, "catalogue.json")
PLAY = [1, 5, 3, 17, 15, 13, 11, 7, 9, 18, 19, 16, 20, 2, 4, 6, 10, 12, 8, 14] + list(range(21, 41))
# Level numbers from the gentlest to the hardest.
BY_DIFFICULTY = [1, 20, 5, 28, 24, 18, 2, 37, 13, 3, 12, 4, 40, 21, 11, 30, 22, 33, 23, 6,
                 10, 17, 26, 32, 29, 15, 27, 35, 9, 19, 8, 39, 31, 34, 14, 7, 16, 25, 36, 38]


def catalogue():
    assert sorted(BY_DIFFICULTY) == list(range(1, 41))
    slots = [0] * len(PLAY)
    for played, position in enumerate(PLAY):
        slots[position - 1] = BY_DIFFICULTY[played]
    return slots


def main():
    text = open(SCENE, encoding="utf-8").read()
    rows = ",\n".join(f'       {{ "level": {n}, "prefabs": "levels/level_{n:02d}.json" }}'
                      for n in catalogue())
    new, count = re.subn(r'"levels": \[[^\]]*\]', '"levels": [\n' + rows + '\n     ]', text)
    assert count == 1, "no levels list in the loading scene"
    open(SCENE, "w", encoding="utf-8").write(new)
    with open(ORDER_FILE, "w", encoding="utf-8") as f:
        json.dump({"comment": "Level numbers by catalogue position; written by set_catalogue.py.",
                   "order": catalogue()}, f)
        f.write("\n")


if __name__ == "__main__":
    main()
