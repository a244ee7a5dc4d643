#!/usr/bin/env bash
# Runs the score server's load benchmark on both backends: builds it (Release), starts a
# throwaway PostgreSQL cluster on a Unix socket in a temporary folder, runs bench_scores
# against SQLite and PostgreSQL, stops the cluster. Extra arguments go to bench_scores
# (--seconds S, --clients N, --players N).
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$here/build-bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBANANA_TESTS=OFF > /dev/null
cmake --build "$build" --target bench_scores banana-racer-scores
state="$(mktemp -u /tmp/banana-scores-bench-pg.XXXXXX)"
trap '"$here/server/tests/pg-cluster.sh" stop "$state"' EXIT
"$here/server/tests/pg-cluster.sh" start "$state"
db="$(cat "$state" | sed 's|/postgres?|/postgres?|')"
"$build/server/bench_scores" --pg "$db" "$@"
