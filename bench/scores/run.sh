#!/usr/bin/env bash
# Runs the score server's load benchmark: builds it (Release), starts a throwaway PostgreSQL
# cluster on a Unix socket in a temporary folder and a whole score-server cluster
# (server/deploy/cluster.sh: nginx, four processes, PostgreSQL, Redis), runs bench_scores
# against SQLite and PostgreSQL alone and then side by side (Redis alone, the cluster, the
# cluster with one process killed), stops everything. Extra arguments go to bench_scores
# (--seconds S, --clients N, --players N, --client-counts 1,16,64,256, --only ...).
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$here/build-bench"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBANANA_TESTS=OFF > /dev/null
cmake --build "$build" --target bench_scores banana-racer-scores
state="$(mktemp -u /tmp/banana-scores-bench-pg.XXXXXX)"
cluster="$(mktemp -d /tmp/banana-scores-bench-cluster.XXXXXX)"
export SCORES_BINARY="$build/server/banana-racer-scores"
stop() {
  "$here/server/tests/pg-cluster.sh" stop "$state" || true
  "$here/server/deploy/cluster.sh" stop "$cluster" > /dev/null 2>&1 || true
  rm -rf "$cluster"
}
trap stop EXIT
"$here/server/tests/pg-cluster.sh" start "$state"
db="$(cat "$state")"
# Every client of the benchmark shares one address: the limits per address are raised, a
# stated setting.
SCORES_ARGS="--address-rate 1000000 --address-burst 1000000 --token-rate 1000000 \
--token-burst 1000000 --signin-rate 1000000 --signin-burst 1000000 \
--connections-per-address 100000 --threads 96" REQUEST_RATE=1000000 REQUEST_BURST=1000000 \
  CONNECTIONS_PER_ADDRESS=60000 "$here/server/deploy/cluster.sh" start "$cluster" 18440
"$build/server/bench_scores" --pg "$db" --cluster "$cluster" "$@"
