#!/usr/bin/env bash
# Measures the web build on the emulated phone (Chromium, 390 x 844, device pixel ratio 3,
# software WebGL): the download (gzipped .wasm, .data, .js), the time from the page's request to
# the game's first frame, and the frame rate on the main menu and in a race. Prints a table for
# docs/architecture.md. A benchmark: it measures, it does not pass or fail on the figures.
#   bench/web.sh [RUNS]        (default 3 runs of the browser, medians reported)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

bash "$here/scripts/web.sh" > /dev/null
for i in $(seq "$runs"); do
  bash "$here/scripts/web-test.sh" --bench "$work/run$i.json" > "$work/run$i.log" 2>&1 ||
    { tail -20 "$work/run$i.log"; exit 1; }
done
python3 - "$here/build-web" "$work" "$runs" <<'PY'
import gzip, json, os, statistics, sys
build, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
print("| file | size | gzipped |")
print("|---|---|---|")
for name in ("banana-racer.wasm", "banana-racer.data", "banana-racer.js"):
    raw = open(os.path.join(build, name), "rb").read()
    print(f"| {name} | {len(raw) / 1e6:.2f} MB | {len(gzip.compress(raw, 9)) / 1e6:.2f} MB |")
figures = [json.load(open(os.path.join(work, f"run{i}.json"))) for i in range(1, runs + 1)]
def median(key):
    return statistics.median(f[key] for f in figures)
print()
print(f"| measure (median of {runs}) | value |")
print("|---|---|")
print(f"| page request to the first frame | {median('firstFrameSeconds'):.2f} s |")
print(f"| frame rate, main menu | {median('menuFps'):.0f} fps |")
print(f"| frame rate, race | {median('raceFps'):.0f} fps |")
PY
