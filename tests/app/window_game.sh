#!/usr/bin/env bash
# The real game in a real window under Xvfb, as a player would go: through the loading screen,
# the settings button and the popup's close button, then a tap on the first level's answer.
# The screenshot is the portrait window and not blank, and the level is won.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap '[[ -n "${KEEP:-}" ]] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Game seconds: the level is in at 1.5 when its background load keeps up; a loaded machine
# gets a few seconds more. The answer's place comes from the first level's stored solution.
answer=$(awk '$2 == "press" { print $3, $4; exit }' "$here/../../assets/levels/level_01.solution")
[[ -n "$answer" ]] || fail "no press in assets/levels/level_01.solution"
cat >"$work/script.txt" <<SCRIPT
7.0 click BtnSetting
7.7 click BtnClose
8.4 press $answer
8.5 release
10.5 screenshot $work/shot.png
10.6 dump $work/dump.json
10.7 quit
SCRIPT
SDL_AUDIODRIVER=dummy timeout 80 xvfb-run -a -s '-screen 0 720x1280x24 -noreset' \
  "$bin" --script "$work/script.txt" --data-dir "$work/data" 2>"$work/err" ||
  fail "exit $? ($(tail -5 "$work/err"))"
[[ -f "$work/shot.png" && -f "$work/dump.json" ]] || fail "no screenshot or dump ($(tail -5 "$work/err"))"
python3 "$here/../support/check_screenshot.py" "$work/shot.png" || exit 1
python3 - "$work/dump.json" <<'PY' || exit 1
import json, sys
world = json.load(open(sys.argv[1]))
found = {}
def walk(o):
    for c in o["components"]:
        found.setdefault(c["type"], []).append(c)
    for child in o.get("children", []):
        walk(child)
for o in world["objects"]:
    walk(o)
assert world["scene"] == "GameplayScene", world["scene"]
settings = found.get("Popup_Setting", [])
assert settings and not settings[0]["isOpened"], f"settings popup: {settings}"
end = found.get("Popup_Endgame", [])
assert end and end[0]["isOpened"], "the tap on the answer did not win the level"
assert found["DataManager"][0]["gameSave"]["level"] == 1, found["DataManager"][0]["gameSave"]
PY
[[ -n "${KEEP:-}" ]] && cp "$work/shot.png" "$KEEP"
echo ok
