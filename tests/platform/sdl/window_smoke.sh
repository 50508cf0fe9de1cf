#!/usr/bin/env bash
# Starts the real window under Xvfb on a small scene, clicks its button, drags across it, and
# checks the screenshot: portrait, the default size, and not blank.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap '[[ -n "${KEEP:-}" ]] || rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/assets/scenes" "$work/assets/sounds"
cp "$here/smoke_scene.json" "$work/assets/scenes/LoadingScene.json"
sox -n -r 44100 -c 2 "$work/assets/sounds/tone.wav" synth 3 sine 440 vol 0.5 2>/dev/null ||
  fail "sox could not make the test sound"
cat >"$work/script.txt" <<SCRIPT
0.5 click PlayButton
0.7 press -2 -3
0.75 move -1 -3
0.8 move 0 -3
0.85 move 1 -3
0.9 release
1.0 screenshot $work/shot.png
1.1 dump $work/dump.json
1.2 quit
SCRIPT
QUIBBLE_ASSETS="$work/assets" SDL_AUDIODRIVER=dummy timeout 50 \
  xvfb-run -a -s '-screen 0 720x1280x24 -noreset' \
  "$bin" --script "$work/script.txt" --data-dir "$work/data" 2>"$work/err" ||
  fail "exit $? ($(tail -5 "$work/err"))"
[[ -f "$work/shot.png" ]] || fail "no screenshot ($(tail -5 "$work/err"))"
grep -q '"isPlaying": true' "$work/dump.json" || fail "the button's sound is not playing"
python3 "$here/../../support/check_screenshot.py" "$work/shot.png" || exit 1
[[ -n "${KEEP:-}" ]] && cp "$work/shot.png" "$KEEP"
echo ok
