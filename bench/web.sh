#!/usr/bin/env bash
# Measures the web build on the emulated phone (Debian's Chromium, 390 x 844 CSS pixels at ratio 3,
# software WebGL) and prints each figure beside its target (bench/web.mjs):
#   - the first frame of a first visit beside a bare WebGL page in the same run (<= 3 x), and at
#     4 x CPU slowdown, a mid-range phone (<= 4 s);
#   - a race on screen from the page's request on Slow 4G (<= 12 s) and 3G (<= 30 s);
#   - the bytes over the wire of a first visit from the menu into a race (<= 5 MB, each file
#     fetched once) and of a second visit;
#   - the race's frame rate, and the memory after a full race (JS heap + wasm heap, <= 150 MB).
# A benchmark prints its figures; with --check it also exits 1 when one misses its target.
#   bench/web.sh [--check] [--runs N]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${BANANA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/banana-racer-web}"
playwright_version=1.66.1
work="$(mktemp -d)"
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

bash "$here/scripts/web.sh" > "$work/build.log" 2>&1 || { tail -30 "$work/build.log"; exit 1; }
node_dir="$cache/node-playwright-$playwright_version"
if [ ! -f "$node_dir/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$node_dir"
  npm install --prefix "$node_dir" --no-save --no-audit --no-fund --loglevel=error \
    "playwright-core@$playwright_version"
fi

serve() { # folder url-file [options]
  local dir="$1" out="$2"
  shift 2
  python3 "$here/scripts/web-serve.py" --dir "$dir" --port 0 --quiet "$@" > "$out" &
  servers+=($!)
  for _ in $(seq 100); do
    [ -s "$out" ] && return 0
    sleep 0.1
  done
  echo "web bench: a server did not start"
  exit 1
}
mkdir -p "$work/bare"
cp "$here/bench/web-bare.html" "$work/bare/index.html"
touch "$work/served.log"
serve "$here/build-web/site" "$work/game-url" --log "$work/served.log"
serve "$work/bare" "$work/bare-url"
NODE_PATH="$node_dir/node_modules" timeout 1000 node "$here/bench/web.mjs" \
  "$(head -1 "$work/game-url")" "$(head -1 "$work/bare-url")" "$work/served.log" "$@"
