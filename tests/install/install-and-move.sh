#!/usr/bin/env bash
# Installs the game into a temporary prefix, checks the desktop files, moves the whole prefix
# somewhere else and plays a headless race from an unrelated folder: the installed game must
# find its own pictures and tracks, with no path of the source tree behind it.
#   install-and-move.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$1"
source_dir="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

cmake --install "$build" --prefix "$tmp/first" > /dev/null
share="$tmp/first/share"
for f in bin/banana-racer share/banana-racer/tracks/track0.json \
    share/banana-racer/sprites/ui share/applications/org.bananaracer.BananaRacer.desktop \
    share/metainfo/org.bananaracer.BananaRacer.metainfo.xml \
    share/icons/hicolor/scalable/apps/banana-racer.svg \
    share/icons/hicolor/48x48/apps/banana-racer.png \
    share/icons/hicolor/256x256/apps/banana-racer.png; do
  if [ ! -e "$tmp/first/$f" ]; then
    echo "not installed: $f"
    exit 1
  fi
done
desktop-file-validate "$share/applications/org.bananaracer.BananaRacer.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/org.bananaracer.BananaRacer.metainfo.xml" \
  > "$tmp/appstream.log" || { cat "$tmp/appstream.log"; exit 1; }
# Neither the source tree's nor the build folder's path is written into the program (asserts,
# debug information).
for folder in "$(realpath "$source_dir")" "$(realpath "$build")"; do
  if strings "$tmp/first/bin/banana-racer" | grep -qF "$folder"; then
    echo "the installed program names $folder:"
    strings "$tmp/first/bin/banana-racer" | grep -F "$folder" | head -5
    exit 1
  fi
done

mv "$tmp/first" "$tmp/moved"
mkdir "$tmp/elsewhere"
cd "$tmp/elsewhere"
cat > race.script <<'SCRIPT'
wait 1
press startBtn
until LvlNrInterface 5
wait 0.8
press playBtn
until RaceInterface 5
until page1 10
press page1Btn
press page2Btn
autopilot on
until EndRaceInterface 120
quit
SCRIPT
env -u BANANA_ASSETS ALSOFT_DRIVERS=null "$tmp/moved/bin/banana-racer" --headless --seed 1 \
  --data-dir "$tmp/data" --script race.script 2> "$tmp/run.log" || { cat "$tmp/run.log"; exit 1; }
grep -q "timeRace: " "$tmp/run.log" || { echo "no race was timed"; cat "$tmp/run.log"; exit 1; }
test -s "$tmp/data/prefs.sqlite3"
echo "installed, moved and raced"
