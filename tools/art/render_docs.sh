#!/bin/sh
# Regenerates the SVG sprites and the review sheets docs/sprites-<sheet>.png (actual size) and
# docs/sprites-<sheet>-2x.png (twice the size) for the small world sprites.
set -e
cd "$(dirname "$0")/../.."
python3 tools/art/make_sprites.py
cmake -S tools -B build-art-tools -G Ninja >/dev/null
cmake --build build-art-tools >/dev/null
CS=build-art-tools/contact_sheet
$CS --per-sheet docs --max-cell 400 --width 1800 assets/sprites
for sheet in riders looks fans grandpa particles; do
  $CS --scale 2 --bg '#8a8d93' --width 1800 docs/sprites-$sheet-2x.png assets/sprites/$sheet
done
