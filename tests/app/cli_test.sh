#!/usr/bin/env bash
# Runs the quibble binary the way the README tells players and tools to.
set -u
case_name=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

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
badvendor)
  echo '{"ads": {"interstitial": {"fillRate": 1.5}}}' >"$work/config.json"
  "$bin" --headless --seconds 1 --config "$work/config.json" --data-dir "$work/data" 2>"$work/err"
  code=$?
  [[ $code -eq 2 ]] || fail "exit $code, expected 2"
  grep -q "config.json: key 'ads.interstitial.fillRate' must be between" "$work/err" ||
    fail "error line: $(cat "$work/err")"
  ;;
wrongrestart)
  # Every wrong-move script starts on the same level, also after one of them won it.
  assets=$(cd "$(dirname "$0")/../../assets" && pwd)
  mkdir -p "$work/assets/levels"
  for entry in "$assets"/*; do
    [[ $(basename "$entry") == levels ]] || ln -s "$entry" "$work/assets/"
  done
  ln -s "$assets"/levels/*.json "$work/assets/levels/"
  win=$(grep -v '^#' "$assets/levels/level_01.solution")
  printf '%s\n' "$win" >"$work/assets/levels/level_01.wrong"
  printf '%s\n' "$win" >"$work/assets/levels/level_01.wrong2"
  # Level 1 is --replay 0 where places count from 0, --replay 1 where level numbers are meant.
  QUIBBLE_ASSETS="$work/assets" "$bin" --headless --replay 0 --wrong >"$work/out" 2>"$work/err"
  [[ $? -ne 2 ]] ||
    QUIBBLE_ASSETS="$work/assets" "$bin" --headless --replay 1 --wrong >"$work/out" 2>"$work/err"
  [[ $(grep -c ': won$' "$work/out") -eq 2 ]] || fail "$(cat "$work/out")"
  ;;
*) fail "unknown case $case_name" ;;
esac
echo "ok"
