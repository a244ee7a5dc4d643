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

# The house ad two seconds in, and the end-of-race screen of level 23 offering cash for a video.
(cd "$work" && "$game" --headless --ads ready --data-dir "$work/ads" --seed 1 \
  --script "$here/scripts/ads-ready.script" > /dev/null)
cp "$work/ad-card.png" "$out/ad-card.png"
cat > "$work/offer.script" <<SCRIPT
set-int maxLvl 23
set-int actualLvl 23
set-int enginePowerLvl 20
set-int advCnt 5
wait 1
press startBtn
until LvlNrInterface 5
wait 1
press playBtn
until RaceInterface 5
autopilot on
until EndRaceInterface 180
wait 1.5
screenshot $out/end-race-cash-offer.png
quit
SCRIPT
"$game" --headless --ads ready --data-dir "$work/offer" --seed 3 --script "$work/offer.script" \
  > /dev/null
echo "screenshots written to $out"
