#!/usr/bin/env bash
# Takes again the screenshots README.md shows (docs/screenshots/): the main menu, races on the
# log and the cave track in a real window under Xvfb, the shop, the level screen with a locked
# track, the trophy map, the final award and the options' graphics page. Every other picture of
# the runs stays in the scratch folder (or in KEEP_ALL, when given) and is never committed. The
# two phone pictures come from scripts/web-test.sh --shots docs/screenshots.
#   scripts/screenshots.sh [BUILD/banana-racer [KEEP_ALL]]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game="$(realpath "${1:-$here/build/banana-racer}")"
out="$here/docs/screenshots"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="${2:-$work/shots}"
mkdir -p "$shots"
export ALSOFT_DRIVERS=null

levels=(7 14 23)
for track in 1 2; do
  # Mid-race: past the countdown, the field spread out, dust and traces behind the riders.
  cat > "$work/race$track.script" <<SCRIPT
autopilot on
wait 16.4
screenshot $shots/race-track$track-window.png
quit
SCRIPT
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --data-dir "$work/data$track" --seed 11 \
    --race "$track" "${levels[$track]}" --window 450x800 --script "$work/race$track.script" \
    > /dev/null 2>&1
done

cat > "$work/menu.script" <<SCRIPT
wait 1.5
screenshot $shots/main-menu.png
quit
SCRIPT
"$game" --headless --data-dir "$work/menu" --script "$work/menu.script" > /dev/null 2>&1
# The shop and the track picker; the trophy map, the awards and the options' pages. These
# scripts write their pictures into the folder they run in.
(cd "$shots" && "$game" --headless --data-dir "$work/shop" --seed 1 \
  --script "$here/tests/scripts/shop-screenshots.script" > /dev/null 2>&1)
(cd "$shots" && "$game" --headless --data-dir "$work/awards" --seed 1 \
  --script "$here/tests/scripts/awards-screenshots.script" > /dev/null 2>&1)

for shown in main-menu race-track1-window race-track2-window shop track-picker-locked \
    trophy-map award-final options-graphics-dust-off; do
  cp "$shots/$shown.png" "$out/$shown.png"
done
echo "screenshots README.md shows written to $out"
