#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own: the server picks a free display number itself
# (-displayfd), so several can start at once. Usage: on_own_display.sh WxHxDEPTH COMMAND...
set -u
screen=$1
shift
number=$(mktemp)
trap 'rm -f "$number"; [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null' EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$number" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
  [[ -s "$number" ]] && break
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$number" ]] || { echo "Xvfb gave no display" >&2; exit 1; }
DISPLAY=":$(head -1 "$number")" "$@"
