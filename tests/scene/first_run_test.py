#!/usr/bin/env python3
"""A first headless run of the game: it boots through the loading screen into the first level
and leaves the exact save record in the store."""
import json
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

SKIP = 77


def find(node, name):
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        hit = find(child, name)
        if hit:
            return hit
    return None


def label(obj):
    for c in obj["components"]:
        if c["type"] == "Text":
            return c.get("text")
    return None


def main():
    binary, assets = sys.argv[1], sys.argv[2]
    with open(os.path.join(assets, "scenes", "LoadingScene.json"), encoding="utf-8") as f:
        loading = json.load(f)
    game = next(o for o in loading["objects"] if o["name"] == "GameManager")
    levels = game["components"][0]["levels"]
    if not levels:
        print("no levels in the catalogue yet")
        return SKIP
    with tempfile.TemporaryDirectory() as work:
        data = os.path.join(work, "data")
        dump = os.path.join(work, "dump.json")
        env = dict(os.environ, QUIBBLE_SYSTEM_LANGUAGE="10", QUIBBLE_ASSETS=assets)
        run = subprocess.run([binary, "--headless", "--seconds", "5", "--dump", dump,
                              "--data-dir", data], env=env, capture_output=True, text=True,
                             timeout=120)
        if run.returncode != 0:
            print(run.stderr[-2000:])
            return 1
        with open(dump, encoding="utf-8") as f:
            world = json.load(f)
        assert world["scene"] == "GameplayScene", world["scene"]
        root = {"name": "", "children": world["objects"]}
        question = label(find(root, "Question"))
        first = sorted(levels, key=lambda e: e["level"])[0]["level"]
        assert question and question != f"Text_Level_{first}", f"question line: {question!r}"
        assert label(find(root, "LevelText")) == "1"
        assert find(root, "BtnHintFree")["activeInTree"] is True
        assert find(root, "BtnHintAds")["activeInTree"] is False
        today = time.strftime("%d/%m/%Y", time.localtime())
        want = ('{"isNew":false,"volumeMusic":80,"volumeSound":80,"isVibrate":true,'
                '"curLanguage":0,"level":0,"coin":0,"timeInstall":"%s","timeLastOpen":"%s",'
                '"daysPlayed":1}' % (today, today))
        db = sqlite3.connect(os.path.join(data, "prefs.db"))
        stored = db.execute("select value from prefs where key = 'GameSave'").fetchone()[0]
        assert stored == want, f"stored record:\n{stored}\nwanted:\n{want}"
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
