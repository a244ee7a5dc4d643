#!/bin/sh
# Regenerates the SVG sprites and the review sheets build-art/sprites-<sheet>.png (actual size)
# and build-art/sprites-<sheet>-2x.png (twice the size) for the small world sprites. The sheets
# are for looking at, not for committing.
set -e
cd "$(dirname "$0")/../.."
python3 tools/art/make_sprites.py
cmake -S tools -B build-art-tools -G Ninja >/dev/null
cmake --build build-art-tools >/dev/null
CS=build-art-tools/contact_sheet
mkdir -p build-art
$CS --per-sheet build-art --max-cell 400 --width 1800 assets/sprites
for sheet in riders looks fans grandpa particles; do
  $CS --scale 2 --bg '#8a8d93' --width 1800 build-art/sprites-$sheet-2x.png assets/sprites/$sheet
done
