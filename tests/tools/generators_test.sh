#!/usr/bin/env bash
# Runs every generator of tools/levels, tools/layout and tools/phrases into a scratch copy of assets/ and fails
# when what they write differs from what is committed. The folders they own wholly are emptied
# first, so a file that no generator writes any more shows up too.
set -euo pipefail
python=$1
root=$2
if ! "$python" -c "import PIL" 2>/dev/null; then
  echo "generators: $python has no PIL (python3-pil); run scripts/setup" >&2
  exit 1
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/assets" "$scratch/assets"
rm -rf "$scratch/assets/levels" "$scratch/assets/sprites/glyphs"
for generator in "$root"/tools/levels/make_*.py; do
  "$python" "$generator" --assets "$scratch/assets"
done
"$python" "$root/tools/layout/make_ui.py" --assets "$scratch/assets"
if [[ ! -d "$root/tools/phrases/node_modules" ]] || ! command -v node >/dev/null; then
  echo "generators: the phrase marker needs Node.js and tools/phrases' packages; run scripts/setup" >&2
  exit 1
fi
node "$root/tools/phrases/mark.js" --assets "$scratch/assets"
if ! diff -r "$root/assets" "$scratch/assets"; then
  echo "generators: the committed assets differ from what tools/ writes; run the generators" \
       "(README: Levels) and commit their output" >&2
  exit 1
fi
