#!/usr/bin/env bash
# Takes the screenshots under docs/screenshots/: a race in progress on each track, once in a
# real window under Xvfb and once headless, plus the main menu. Run after a build.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$here/build/banana-racer}"
out="$here/docs/screenshots"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null

levels=(7 14 23)
for track in 0 1 2; do
  level="${levels[$track]}"
  # Mid-race: past the countdown, the field spread out, dust and traces behind the riders.
  cat > "$work/race$track.script" <<SCRIPT
autopilot on
wait 2.4
screenshot $work/countdown.png
wait 14
screenshot \$SHOT
quit
SCRIPT
  sed "s|\\\$SHOT|$out/race-track$track-window.png|" "$work/race$track.script" > "$work/w.script"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --data-dir "$work/data$track" --seed 11 \
    --race "$track" "$level" --window 450x800 --script "$work/w.script"
  sed "s|\\\$SHOT|$out/race-track$track-headless.png|" "$work/race$track.script" > "$work/h.script"
  "$game" --headless --data-dir "$work/data$track" --seed 11 --race "$track" "$level" \
    --script "$work/h.script"
done
cp "$work/countdown.png" "$out/countdown.png"

cat > "$work/menu.script" <<SCRIPT
wait 1.5
screenshot $out/main-menu.png
quit
SCRIPT
"$game" --headless --data-dir "$work/menu" --script "$work/menu.script"
echo "screenshots written to $out"
