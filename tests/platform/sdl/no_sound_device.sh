#!/usr/bin/env bash
# The window on a machine whose sound device cannot be opened: the game falls back to SDL's
# dummy driver, says so once, and runs.
set -u
bin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_AUDIODRIVER=nosuchdriver timeout 50 xvfb-run -a -s '-screen 0 720x1280x24 -noreset' \
  "$bin" --seconds 1 --data-dir "$work/data" 2>"$work/err"
code=$?
[[ $code -eq 0 ]] || { echo "FAIL: exit $code ($(tail -5 "$work/err"))"; exit 1; }
n=$(grep -c "using the dummy driver" "$work/err")
[[ $n -eq 1 ]] || { echo "FAIL: the fallback was logged $n times"; exit 1; }
echo ok
