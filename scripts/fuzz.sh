#!/usr/bin/env bash
# Builds the track loader's fuzz target with clang's libFuzzer and runs it, starting from the
# shipped tracks and fuzz/corpus (tracks past the loader's limits: points, depth, width, size). CI runs it briefly; run it long by hand: scripts/fuzz.sh 3600
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$here/build-fuzz"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBANANA_FUZZ=ON -DBANANA_TESTS=OFF -DBANANA_BENCH=OFF > /dev/null
cmake --build "$build" --target fuzz_track_data
corpus="$build/track-corpus"
mkdir -p "$corpus"
cp "$here"/assets/tracks/*.json "$here"/fuzz/corpus/*.json "$corpus/"
# Findings (crash-*, leak-*) land in the build folder, beside the corpus it grew.
cd "$build"
./fuzz_track_data -max_total_time="$seconds" -max_len=200000 -print_final_stats=1 "$corpus" \
  2>&1 | tail -n 12
echo "fuzz: the track loader survived ${seconds} s of generated input"
