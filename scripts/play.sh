#!/usr/bin/env bash
# Builds Banana Racer and plays it, installing only what the desktop game needs to build and
# run. Without a display it runs a short headless demo race instead and says so.
#
#   scripts/play.sh [GAME OPTIONS]
#   scripts/play.sh --dry-run    list the packages it would install on a machine with none
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = "--dry-run" ]; then
  BANANA_DEPS_ASSUME_NONE=1 exec "$here/scripts/install-deps.sh" --dry-run play
fi
"$here/scripts/install-deps.sh" play
cmake -S "$here" -B "$here/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBANANA_TESTS=OFF -DBANANA_BENCH=OFF -DBANANA_SERVER=OFF > /dev/null
cmake --build "$here/build-release" --target banana-racer
game="$here/build-release/banana-racer"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running a short headless demo race instead."
  cd "$here/build-release"
  "$game" --headless --seed 7 --race 0 3 --script "$here/tests/scripts/demo.script" "$@"
  echo "The demo race is over; its pictures are $here/build-release/demo.png and demo-finish.png."
  exit 0
fi
exec "$game" "$@"
