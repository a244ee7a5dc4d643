#!/usr/bin/env bash
# Draws the same scripted runs headless with two builds of the game and compares every
# screenshot: races on each track (countdown, dust and traces, late in the race), the shop, the
# awards, the scenery and the leaderboards. Prints one line per picture from image_diff (mean
# channel difference of 255, share of pixels off by more than 32, largest difference).
#   scripts/compare-draw.sh BEFORE/banana-racer AFTER/banana-racer [IMAGE_DIFF]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
before="$(realpath "$1")"
after="$(realpath "$2")"
diff_tool="${3:-}"
if [ -z "$diff_tool" ]; then
  cmake -S "$here/tools" -B "$here/build-art-tools" -G Ninja > /dev/null
  cmake --build "$here/build-art-tools" --target image_diff > /dev/null
  diff_tool="$here/build-art-tools/image_diff"
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null

levels=(7 14 23)
for track in 0 1 2; do
  cat > "$work/race$track.script" <<SCRIPT
autopilot on
wait 2.4
screenshot race$track-countdown.png
wait 6
screenshot race$track-dust.png
wait 10
screenshot race$track-late.png
quit
SCRIPT
done
run() { # binary, folder
  mkdir -p "$2"
  for track in 0 1 2; do
    (cd "$2" && "$1" --headless --data-dir "$2/data-race$track" --seed 11 \
      --race "$track" "${levels[$track]}" --script "$work/race$track.script" > /dev/null)
  done
  for script in shop-screenshots awards-screenshots leaderboards; do
    (cd "$2" && "$1" --headless --data-dir "$2/data-$script" --seed 11 \
      --script "$here/tests/scripts/$script.script" > /dev/null) || echo "$script: exit $?"
  done
  # The stands are watched in a race of their own, at the level that fills every fan's place.
  (cd "$2" && "$1" --headless --data-dir "$2/data-scenery" --seed 1 --race 0 100 \
    --script "$here/tests/scripts/scenery-race.script" > /dev/null) || echo "scenery-race: exit $?"
}
run "$before" "$work/before"
run "$after" "$work/after"
for picture in "$work"/before/*.png; do
  name="$(basename "$picture")"
  printf '%-32s ' "$name"
  "$diff_tool" "$picture" "$work/after/$name" || echo "(missing or different size)"
done
