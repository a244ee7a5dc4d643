#!/usr/bin/env bash
# Builds Banana Racer with its tests and runs every test. Pass --sanitize for the
# AddressSanitizer + UndefinedBehaviorSanitizer build. Without it, the web build's browser test
# runs too (scripts/web-test.sh: the game in Chromium emulating a phone).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh" play test

build="$here/build-test"
flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build="$here/build-sanitize"
  flags=(-DCMAKE_BUILD_TYPE=Debug -DBANANA_SANITIZE=ON -DBANANA_BENCH=OFF)
fi
cmake -S "$here" -B "$build" -G Ninja "${flags[@]}" > /dev/null
cmake --build "$build"
# No sound card is needed: OpenAL opens its silent driver.
export ALSOFT_DRIVERS=null
cd "$build"
if [ "${1:-}" = "--sanitize" ]; then
  # SDL loads the X11 and D-Bus libraries at run time and unloads them again, so their own
  # allocations show as leaks from unknown modules: the window tests run without the leak check.
  # (Each window test looks for its Xvfb display among numbers of its own, so they never share one.)
  ctest --no-tests=error --output-on-failure -j "$(nproc)" -E '^(Window|Desktop\.AWindow|ReplayRun\.AWindow)'
  ASAN_OPTIONS=detect_leaks=0 ctest --no-tests=error --output-on-failure -j "$(nproc)" -R '^(Window|Desktop\.AWindow|ReplayRun\.AWindow)'
else
  ctest --no-tests=error --output-on-failure -j "$(nproc)"
  bash "$here/scripts/web-test.sh"
fi
