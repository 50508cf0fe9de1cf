#!/usr/bin/env bash
# tools/levels/new_level on a scratch copy of the repository: the new design gets the next
# number, its texts in all ten languages, its doc row and its files, and it plays: its solution
# wins and its wrong move does not, through the real binary.
set -u
python=$1
root=$2
bin=$3
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
mkdir -p "$tree/tools"
cp -r "$root/assets" "$root/docs" "$tree/"
cp -r "$root/tools/levels" "$root/tools/layout" "$tree/tools/"
rm -rf "$tree/tools/levels/__pycache__"
count=$(ls "$tree"/assets/levels/level_*.json | wc -l)
n=$((count + 1))

"$python" "$tree/tools/levels/new_level" bell_tower --root "$tree" >"$tree/out" 2>&1 ||
  fail "new_level: $(cat "$tree/out")"
grep -q "bell_tower is level $n" "$tree/out" || fail "$(cat "$tree/out")"
"$python" - "$tree" "$n" <<'PY' || fail "texts"
import csv, sys
tree, n = sys.argv[1], sys.argv[2]
rows = {r[0]: r for r in csv.reader(open(f"{tree}/assets/text/levels.csv", encoding="utf-8"))}
for kind in ("Text", "Hint", "Win"):
    row = rows[f"{kind}_Level_{n}"]
    assert len(row) == 11 and all("bell_tower" in t for t in row[1:]), row
PY
grep -q "^| $n | $n | \`bell_tower\` | \`Gameplay_Gesture\` |" "$tree/docs/levels.md" ||
  fail "no doc row"
[[ -f "$tree/assets/levels/level_$n.solution" ]] || fail "no files"
grep -q "levels/level_$n.json" "$tree/assets/scenes/LoadingScene.json" || fail "not in the catalogue"
QUIBBLE_ASSETS="$tree/assets" "$bin" --headless --replay "$n" >"$tree/won" 2>&1 ||
  fail "its solution does not win: $(tail -3 "$tree/won")"
QUIBBLE_ASSETS="$tree/assets" "$bin" --headless --replay "$n" --wrong >"$tree/lost" 2>&1 ||
  fail "its wrong move wins: $(tail -3 "$tree/lost")"

# A second one goes after it; a name taken or malformed changes nothing.
"$python" "$tree/tools/levels/new_level" sea_bell --root "$tree" --no-build >"$tree/out" 2>&1 &&
  grep -q "sea_bell is level $((n + 1))" "$tree/out" || fail "second: $(cat "$tree/out")"
cp "$tree/assets/text/levels.csv" "$tree/before.csv"
for bad in bell_tower Bell "9lives"; do
  "$python" "$tree/tools/levels/new_level" "$bad" --root "$tree" --no-build >"$tree/out" 2>&1 &&
    fail "accepted $bad"
  grep -q "new_level: " "$tree/out" || fail "$bad: $(cat "$tree/out")"
done
cmp -s "$tree/before.csv" "$tree/assets/text/levels.csv" || fail "a refused name changed the texts"
echo ok
