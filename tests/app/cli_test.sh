#!/usr/bin/env bash
# Runs the quibble binary the way the README tells players and tools to.
set -u
case_name=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# $work/assets: the game's assets with the level templates but none of their scripts.
scratch_assets() {
  assets=$(cd "$(dirname "$0")/../../assets" && pwd)
  mkdir -p "$work/assets/levels"
  for entry in "$assets"/*; do
    [[ $(basename "$entry") == levels ]] || ln -s "$entry" "$work/assets/"
  done
  ln -s "$assets"/levels/*.json "$work/assets/levels/"
}

case $case_name in
dump)
  "$bin" --headless --seconds 3 --dump "$work/out.json" --data-dir "$work/data" 2>"$work/err" ||
    fail "exit $? ($(tail -3 "$work/err"))"
  grep -q '"scene": "GameplayScene"' "$work/out.json" || fail "dump does not name the gameplay scene"
  [[ -f "$work/data/prefs.db" && -f "$work/data/quibble.log" ]] || fail "data dir not filled"
  ;;
badscene)
  mkdir -p "$work/assets/scenes"
  echo '{"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]}' \
    >"$work/assets/scenes/LoadingScene.json"
  QUIBBLE_ASSETS="$work/assets" "$bin" --headless --seconds 1 --data-dir "$work/data" 2>"$work/err"
  code=$?
  [[ $code -eq 2 ]] || fail "exit $code, expected 2"
  grep -q "scenes/LoadingScene.json: object 'X': component 'NoSuchType': unknown component type" \
    "$work/err" || fail "error line: $(cat "$work/err")"
  ;;
usage)
  "$bin" --bogus 2>"$work/err"; code=$?
  [[ $code -eq 2 ]] && grep -q "unknown option: --bogus" "$work/err" || fail "bad flag: $code"
  printf '0 press 1 2\n1 fly away\n' >"$work/s.txt"
  "$bin" --headless --script "$work/s.txt" --data-dir "$work/data" 2>"$work/err"; code=$?
  [[ $code -eq 2 ]] && grep -q "s.txt:2: unknown command" "$work/err" || fail "bad line: $code"
  ;;
replayrange)
  # Levels go by their file's number; the catalogue ends at the last level_NN.json.
  count=$(ls "$QUIBBLE_ASSETS"/levels/level_*.json | sed 's/.*level_0*\([0-9]*\)\.json/\1/' |
          sort -n | tail -1)
  for range in 0 "$((count + 1))" "1-$((count + 1))" -3; do
    "$bin" --headless --replay "$range" --data-dir "$work/data" >"$work/out" 2>"$work/err"
    code=$?
    [[ $code -eq 2 ]] || fail "--replay $range: exit $code, expected 2"
    grep -q "the levels are numbered 1 to $count" "$work/err" || fail "--replay $range: $(cat "$work/err")"
  done
  # 5 is played before 3 by default (1, 5, 3, ...): a run cannot go back.
  "$bin" --headless --replay 3-5 --data-dir "$work/data" >"$work/out" 2>"$work/err"
  code=$?
  [[ $code -eq 2 ]] && grep -q "level 5 comes before level 3 in the play order" "$work/err" ||
    fail "--replay 3-5: exit $code: $(cat "$work/err")"
  ;;
replayall)
  # One run through the whole play order wins every level, as each does alone: nothing a level
  # leaves behind (random draws, input) changes the next.
  count=$(ls "$QUIBBLE_ASSETS"/levels/level_*.json | wc -l)
  "$bin" --headless --replay "1-$count" --data-dir "$work/data" >"$work/out" 2>"$work/err"
  code=$?
  won=$(grep -c '^won$' "$work/out")
  [[ $code -eq 0 && $won -eq $count ]] || fail "--replay 1-$count: exit $code, $won of $count won"
  ;;
realtimeplace)
  # Level 8 is played at place 19 of the remote settings' order, after 10 and 12, and 14 comes
  # next: at real pace as when headless frames outrun the start-up, each level starts once, at
  # its place, and 8-14 wins the same two levels.
  for pace in fast realtime; do
    flag=$([[ $pace == realtime ]] && echo --realtime)
    "$bin" --headless $flag --replay 8-14 --data-dir "$work/$pace" >"$work/out" 2>"$work/err"
    code=$?
    plays=$(sqlite3 -readonly "$work/$pace/journal.db" "select json_extract(params, '$.level')
      from journal where name = 'log_play' and json_extract(params, '$.state') = 'PLAY'" | xargs)
    won=$(grep -c '^won$' "$work/out")
    [[ $code -eq 0 && $won -eq 2 && $plays == "19 20" ]] ||
      fail "$pace: exit $code, $won won, started at places: $plays ($(tail -3 "$work/err"))"
  done
  ;;
wrongseeded)
  # Level 42's arrow starts in a random direction: every script of a level starts from the
  # same draw, so its solution played three times as wrong moves wins three times (it once went
  # won, won, not won).
  scratch_assets
  stem=level_42
  number=42
  for wrong in wrong wrong2 wrong3; do
    grep -v '^#' "$assets/levels/$stem.solution" >"$work/assets/levels/$stem.$wrong"
  done
  QUIBBLE_ASSETS="$work/assets" "$bin" --headless --replay "$number" --wrong >"$work/out" 2>"$work/err"
  [[ $(grep -c ': won$' "$work/out") -eq 3 ]] || fail "level $number: $(cat "$work/out")"
  ;;
badvendor)
  echo '{"ads": {"interstitial": {"fillRate": 1.5}}}' >"$work/config.json"
  "$bin" --headless --seconds 1 --config "$work/config.json" --data-dir "$work/data" 2>"$work/err"
  code=$?
  [[ $code -eq 2 ]] || fail "exit $code, expected 2"
  grep -q "config.json: key 'ads.interstitial.fillRate' must be between 0 and 1 (is 1.5)" "$work/err" ||
    fail "error line: $(cat "$work/err")"
  ;;
wrongrestart)
  # Every wrong-move script starts on the same level, also after one of them won it.
  scratch_assets
  win=$(grep -v '^#' "$assets/levels/level_01.solution")
  printf '%s\n' "$win" >"$work/assets/levels/level_01.wrong"
  printf '%s\n' "$win" >"$work/assets/levels/level_01.wrong2"
  QUIBBLE_ASSETS="$work/assets" "$bin" --headless --replay 1 --wrong >"$work/out" 2>"$work/err"
  [[ $(grep -c ': won$' "$work/out") -eq 2 ]] || fail "$(cat "$work/out")"
  ;;
wrongleftover)
  # A script that wins stops there: its later presses do not play on the next script's level.
  scratch_assets
  win=$(grep -v '^#' "$assets/levels/level_01.solution")
  again=$(printf '%s\n' "$win" | awk '{ $1 = $1 + 6; print }')
  printf '%s\n%s\n' "$win" "$again" >"$work/assets/levels/level_01.wrong"
  printf '0.5 release\n' >"$work/assets/levels/level_01.wrong2"
  QUIBBLE_ASSETS="$work/assets" "$bin" --headless --replay 1 --wrong >"$work/out" 2>"$work/err"
  grep -q 'level_01.wrong: won$' "$work/out" && grep -q 'level_01.wrong2: not won$' "$work/out" ||
    fail "$(cat "$work/out")"
  ;;
corruptstore)
  # A prefs.db that is not a database is kept aside and the win is saved to a fresh store.
  mkdir -p "$work/data"
  echo "somebody's notes" >"$work/data/prefs.db"
  "$bin" --headless --replay 1 --data-dir "$work/data" >"$work/out" 2>"$work/err" ||
    fail "exit $? ($(tail -3 "$work/err"))"
  aside=("$work"/data/prefs.db.corrupt-*)
  [[ ${#aside[@]} -eq 1 && $(cat "${aside[0]}") == "somebody's notes" ]] ||
    fail "not kept aside: $(ls "$work/data")"
  [[ $(grep -c "is not a settings database" "$work/data/quibble.log") -eq 1 ]] ||
    fail "not said once: $(grep prefs.db "$work/data/quibble.log")"
  stored=$(sqlite3 -readonly "$work/data/prefs.db" "select value from prefs where key='GameSave'")
  [[ $stored == *'"level":1,'* ]] || fail "the win was not saved: $stored"
  ;;
winsurvivekill)
  # Wins the first two levels of the play order (1 and 5) at real pace, then the game is killed
  # on the third: no pause, no quit.
  "$bin" --headless --realtime --replay 1-5 --data-dir "$work/data" >"$work/out" 2>"$work/err" &
  pid=$!
  stored=""
  for _ in $(seq 600); do
    stored=$(sqlite3 -readonly "$work/data/prefs.db" "select value from prefs where key='GameSave'" 2>/dev/null)
    [[ $stored == *'"level":2,'* ]] && break
    kill -0 $pid 2>/dev/null || break
    sleep 0.05
  done
  kill -9 $pid 2>/dev/null; wait $pid 2>/dev/null
  [[ $stored == *'"level":2,'* ]] || fail "the second win was never stored: $stored"
  "$bin" --headless --seconds 2 --dump "$work/out.json" --data-dir "$work/data" 2>"$work/err2" ||
    fail "restart: exit $? ($(tail -3 "$work/err2"))"
  python3 - "$work/out.json" <<'PY' || fail "restart is not on the third level"
import json, sys
def find(node):
    if isinstance(node, dict):
        if "gameSave" in node and isinstance(node["gameSave"], dict):
            return node["gameSave"]
        for v in node.values():
            r = find(v)
            if r is not None:
                return r
    elif isinstance(node, list):
        for v in node:
            r = find(v)
            if r is not None:
                return r
save = find(json.load(open(sys.argv[1])))
sys.exit(0 if save and save.get("level") == 2 else 1)
PY
  ;;
twogames)
  "$bin" --headless --realtime --seconds 4 --data-dir "$work/data" 2>"$work/err1" &
  first=$!
  for _ in $(seq 100); do [[ -s "$work/data/quibble.lock" ]] && break; sleep 0.05; done
  "$bin" --headless --seconds 1 --data-dir "$work/data" 2>"$work/err2"
  code=$?
  [[ $code -eq 2 ]] || fail "second game: exit $code, expected 2"
  grep -q "the game data is in use by another Quibble (process $first)" "$work/err2" ||
    fail "second game: $(cat "$work/err2")"
  wait $first || fail "first game: exit $? ($(tail -3 "$work/err1"))"
  ! grep -q "in use" "$work/data/quibble.log" || fail "the second game wrote into the first's log"
  ;;
deepjson)
  # 200 KB of "[" once overflowed the stack of the thread holding the value: refused by name.
  head -c 200000 /dev/zero | tr '\0' '[' >"$work/deep.json"
  # The first level is built by the background loader.
  scratch_assets
  rm "$work/assets/levels/level_01.json"
  cp "$work/deep.json" "$work/assets/levels/level_01.json"
  QUIBBLE_ASSETS="$work/assets" "$bin" --headless --seconds 10 --data-dir "$work/data" 2>"$work/err"
  code=$?
  [[ $code -eq 2 ]] && grep -q "levels/level_01.json: invalid JSON: nested deeper than" "$work/err" ||
    fail "content: exit $code: $(tail -c 300 "$work/err")"
  "$bin" --headless --seconds 1 --config "$work/deep.json" --data-dir "$work/data" 2>"$work/err"
  code=$?
  [[ $code -eq 2 ]] && grep -q "deep.json: invalid JSON: nested deeper than" "$work/err" ||
    fail "config: exit $code: $(tail -c 300 "$work/err")"
  # Remote settings that do not read leave the defaults in play, with the file named. The fetch
  # answers in wall time: real pace gives it that.
  echo "{\"remoteConfig\": {\"source\": \"$work/deep.json\"}}" >"$work/config.json"
  "$bin" --headless --realtime --seconds 2 --config "$work/config.json" --data-dir "$work/data" 2>"$work/err"
  code=$?
  [[ $code -eq 0 ]] && grep -q "deep.json: invalid JSON: nested deeper than" "$work/err" ||
    fail "remote settings: exit $code: $(tail -c 300 "$work/err")"
  ;;
hugepng)
  # A valid 20000 x 20000 PNG (1 bit a pixel: small to make) in place of the first level's
  # sprite: refused from its header, with the file named, before any pixel is decoded.
  scratch_assets
  rm "$work/assets/sprites"
  mkdir -p "$work/assets/sprites/glyphs"
  for entry in "$assets"/sprites/*; do
    [[ $(basename "$entry") == glyphs ]] || ln -s "$entry" "$work/assets/sprites/"
  done
  for entry in "$assets"/sprites/glyphs/*; do
    [[ $(basename "$entry") == equals.png ]] || ln -s "$entry" "$work/assets/sprites/glyphs/"
  done
  python3 - "$work/assets/sprites/glyphs/equals.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
side = 20000
row = b"\0" + b"\0" * (side // 8)
z = zlib.compressobj(9)
body = b"".join(z.compress(row) for _ in range(side)) + z.flush()
with open(sys.argv[1], "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0))
            + chunk(b"IDAT", body) + chunk(b"IEND", b""))
PY
  QUIBBLE_ASSETS="$work/assets" "$bin" --headless --seconds 10 --data-dir "$work/data" 2>"$work/err"
  code=$?
  [[ $code -eq 2 ]] &&
    grep -q "sprites/glyphs/equals.png: the image is 20000 x 20000 pixels; at most 4096 x 4096" "$work/err" ||
    fail "exit $code: $(tail -c 400 "$work/err")"
  ;;
levelrecord)
  # What the level maker records while a player solves a level is a solution that wins it.
  scratch_assets
  cp "$assets/levels/level_01.json" "$work/level_01.json"
  # The player's moves, a few seconds in (the level is on screen by then).
  grep -v '^#' "$assets/levels/level_01.solution" | awk '{ $1 = $1 + 4; print }' >"$work/play.txt"
  "$bin" --headless --level "$work/level_01.json" --record "$work/rec.txt" --script "$work/play.txt" \
    --seconds 14 >"$work/out" 2>"$work/err" || fail "level maker: exit $? ($(tail -3 "$work/err"))"
  grep -q '^[0-9.]* press ' "$work/rec.txt" || fail "nothing recorded: $(cat "$work/rec.txt")"
  cp "$work/rec.txt" "$work/assets/levels/level_01.solution"
  QUIBBLE_ASSETS="$work/assets" "$bin" --headless --replay 1 >"$work/out" 2>"$work/err" ||
    fail "the recording does not win: $(cat "$work/out") $(tail -3 "$work/err")"
  ;;
levelgesture)
  # The same for the phone's motion and two fingers, on a level of our own in the catalogue's
  # place of level 1.
  scratch_assets
  rm "$work/assets/levels/level_01.json"
  cat >"$work/level_01.json" <<'JSON'
{"root": {"name": "Level_1", "components": [
  {"type": "Gameplay_Gesture", "objectTrue": "@success", "timePopupWin": 0.5, "hint": "@hint",
   "goals": [{"gesture": "Shake"}, {"gesture": "Tilt", "angle": -30},
             {"gesture": "TwoFingerTap"}, {"gesture": "Pinch"}]}],
 "children": [{"name": "Hint", "id": "hint", "active": false},
              {"name": "Success", "id": "success", "active": false}]}}
JSON
  cp "$work/level_01.json" "$work/assets/levels/level_01.json"
  printf '4 shake\n4.5 tilt -45\n5 upright\n5.5 tap2 0 0\n6 pinch 0 -2 3 1 0.5\n' >"$work/play.txt"
  "$bin" --headless --level "$work/level_01.json" --record "$work/rec.txt" --script "$work/play.txt" \
    --seconds 10 >"$work/out" 2>"$work/err" || fail "level maker: exit $? ($(tail -3 "$work/err"))"
  for kind in shake gravity press2 release2; do
    grep -q " $kind" "$work/rec.txt" || fail "no $kind recorded: $(cat "$work/rec.txt")"
  done
  cp "$work/rec.txt" "$work/assets/levels/level_01.solution"
  QUIBBLE_ASSETS="$work/assets" "$bin" --headless --replay 1 >"$work/out" 2>"$work/err" ||
    fail "the recording does not win: $(cat "$work/out") $(tail -3 "$work/err")"
  # Without the pinch it does not.
  grep -v 'move2\|press2\|release2' "$work/rec.txt" >"$work/assets/levels/level_01.solution"
  QUIBBLE_ASSETS="$work/assets" "$bin" --headless --replay 1 >"$work/out" 2>"$work/err" &&
    fail "won without two fingers: $(cat "$work/out")"
  ;;
levelreload)
  # A saved change is built again; a broken one says why and keeps the last good level.
  cp "$(dirname "$0")/../../assets/levels/level_05.json" "$work/level_05.json"
  "$bin" --headless --realtime --level "$work/level_05.json" --seconds 6 --data-dir "$work/data" \
    >"$work/out" 2>"$work/err" &
  pid=$!
  for _ in $(seq 100); do grep -q "Scene loaded: GameplayScene" "$work/err" && break; sleep 0.05; done
  sed -i 's/"Level_05"/"Level_05_changed"/' "$work/level_05.json"
  for _ in $(seq 60); do grep -q "changed, built again" "$work/err" && break; sleep 0.05; done
  grep -q "changed, built again" "$work/err" || fail "no rebuild: $(tail -5 "$work/err")"
  echo '{"root": {"name": "X", "components": [{"type": "Gameplay_Gesture", "goals": [{"gesture": "Wave"}]}]}}' \
    >"$work/level_05.json"
  wait $pid || fail "exit $? ($(tail -3 "$work/err"))"
  grep -q "level_05.json: object 'X': component 'Gameplay_Gesture': field 'goals\[0\].gesture'.*the last good version stays" \
    "$work/err" || fail "no error line: $(tail -5 "$work/err")"
  # A first file that does not load is a usage error.
  "$bin" --headless --level "$work/level_05.json" --seconds 1 --data-dir "$work/data" 2>"$work/err"
  code=$?
  [[ $code -eq 2 ]] || fail "bad first level: exit $code, expected 2"
  "$bin" --headless --level "$work/none.json" --seconds 1 --data-dir "$work/data" 2>"$work/err"
  [[ $? -eq 2 ]] && grep -q "none.json" "$work/err" || fail "missing file: $(cat "$work/err")"
  ;;
*) fail "unknown case $case_name" ;;
esac
echo "ok"
