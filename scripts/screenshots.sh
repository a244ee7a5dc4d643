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
# The shop and the track picker, open and locked.
(cd "$out" && "$game" --headless --data-dir "$work/shop" --seed 1 \
  --script "$here/tests/scripts/shop-screenshots.script" > /dev/null)
# The trophy map, the three kinds of award and the options' pages.
(cd "$out" && "$game" --headless --data-dir "$work/awards" --seed 1 \
  --script "$here/tests/scripts/awards-screenshots.script" > /dev/null)
# The board display: the player at levels 12, 5 and 1 among a few other profiles kept on this
# machine, so ranks, the own row outside the top three and the highlighted own entry all show.
(cd "$work" && "$game" --headless --data-dir "$work/boards" --seed 3 --services ok \
  --script "$here/tests/scripts/leaderboards.script" > /dev/null 2>&1)
sqlite3 "$work/boards/services.sqlite3" <<'SQL'
UPDATE settings SET value = 'Speedy Peel' WHERE key = 'displayName';
UPDATE players SET name = 'Speedy Peel' WHERE id = 1;
INSERT INTO players(id, name) VALUES (2, 'Peel Pilot'), (3, 'Skid Mark'), (4, 'Lemon Zest'),
  (5, 'Nitro Nana'), (6, 'Slow Poke');
INSERT INTO scores(board, player, score, reached) VALUES
  ('CgkIbananaAllLvl', 2, 61, 100), ('CgkIbananaAllLvl', 3, 34, 101),
  ('CgkIbananaAllLvl', 4, 22, 102), ('CgkIbananaAllLvl', 6, 4, 103),
  ('CgkIbananaTopLvl', 2, 31, 104), ('CgkIbananaTopLvl', 5, 9, 105),
  ('CgkIbananaBeach1', 2, 31, 106), ('CgkIbananaBeach1', 3, 14, 107),
  ('CgkIbananaBeach1', 4, 12, 108), ('CgkIbananaBeach1', 5, 9, 109),
  ('CgkIbananaLog001', 2, 20, 110), ('CgkIbananaLog001', 6, 2, 111),
  ('CgkIbananaCave01', 3, 3, 112);
SQL
cat > "$work/boards.script" <<SCRIPT
wait 1
press startBtn
until LvlNrInterface 5
wait 1
press leaderboardBtn
until LeaderboardInterface 5
wait 1.2
screenshot $out/leaderboards.png
quit
SCRIPT
"$game" --headless --data-dir "$work/boards" --seed 3 --services ok --script "$work/boards.script"

# The house ad two seconds in, and the end-of-race screen of level 23 offering cash for a video.
(cd "$work" && "$game" --headless --ads ready --data-dir "$work/ads" --seed 1 \
  --script "$here/tests/scripts/ads-ready.script" > /dev/null)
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
wait 2.5
screenshot $out/end-race-cash-offer.png
quit
SCRIPT
"$game" --headless --ads ready --data-dir "$work/offer" --seed 3 --script "$work/offer.script" \
  > /dev/null

echo "screenshots written to $out"
