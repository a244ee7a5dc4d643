#!/usr/bin/env bash
# Records the three stored seeded races (tests/fixtures/races/track<T>-seed<S>.txt) again, one
# recording each beside them (track<T>-seed<S>.race), with the game built in BUILD (default
# build-test). Run it whenever the stored races are regenerated or the game's version changes:
# a recording made by another version is refused.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$here/build-test}"
game="$build/banana-racer"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/race.script" <<'SCRIPT'
# The stored races: the player on the autopilot, until the whole field is in and the
# recording is written.
autopilot on
until-log record: wrote 600
SCRIPT
for race in "0 1" "1 2" "2 3"; do
    set -- $race
    out="$here/tests/fixtures/races/track$1-seed$2.race"
    ALSOFT_DRIVERS=null "$game" --headless --data-dir "$work/data$1" --seed "$2" --race "$1" 10 \
        --record "$out" --script "$work/race.script" 2> "$work/log$1" ||
        { cat "$work/log$1" >&2; exit 1; }
    echo "recorded $out ($(stat -c %s "$out") bytes)"
done
