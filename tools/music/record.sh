#!/usr/bin/env bash
# Records what the game plays through OpenAL's wave writer: the game runs in a window under Xvfb
# (the window's frames run in real time, so the sound is what a player hears) and OpenAL writes
# its mix into OUT.wav. Usage:
#   record.sh OUT.wav SCRIPT [game arguments...]
# e.g. record.sh race.wav tools/music/race.script --seed 1 --race 0 10
# Measure the file with tools/music/measure.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(realpath -m "$1")"
script="$(realpath "$2")"
shift 2
game="${BANANA_GAME:-$here/build-test/banana-racer}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '[general]\ndrivers=wave\n[wave]\nfile=%s\n' "$out" > "$work/alsoft.conf"
ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave \
  xvfb-run -a -s "-screen 0 720x1280x24" \
  "$game" --data-dir "$work/data" --window 360x640 --script "$script" "$@"
