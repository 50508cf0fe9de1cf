#!/usr/bin/env bash
# Replays one level by its catalogue number: the solution must print "won" and exit 0; the wrong moves
# must exit 0 with no "won" line.
set -u
bin=$1
level=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bin" --headless --replay "$level" "$@" --data-dir "$work/data" >"$work/out" 2>"$work/err"
code=$?
cat "$work/out"
if [[ $code -ne 0 ]]; then
  echo "FAIL: exit $code"
  tail -20 "$work/err"
  exit 1
fi
if [[ $# -eq 0 ]]; then
  grep -qx "won" "$work/out" || { echo "FAIL: no 'won' line"; exit 1; }
else
  grep -q ": won$" "$work/out" && { echo "FAIL: a wrong script won"; exit 1; }
fi
echo ok
