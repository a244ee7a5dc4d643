#!/usr/bin/env bash
# Builds and starts banana-racer-scores, the online score server, on an embedded SQLite file
# (no database set-up needed). It listens on 127.0.0.1:8080 unless told otherwise; any
# argument goes to the server (see --help), e.g. --listen 127.0.0.1:9000 or --db FILE.
# The game connects with: banana-racer --services-url http://127.0.0.1:8080
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
if [ ! -x "$build/server/banana-racer-scores" ] || [ "${SCORES_REBUILD:-1}" = 1 ]; then
  "$here/scripts/install-deps.sh" play test
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
  cmake --build "$build" --target banana-racer-scores > /dev/null
fi
data="${XDG_DATA_HOME:-$HOME/.local/share}/banana-racer-scores"
mkdir -p "$data"
exec "$build/server/banana-racer-scores" --db "$data/scores.sqlite3" "$@"
