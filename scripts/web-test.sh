#!/usr/bin/env bash
# The browser test of the web build: builds it (scripts/web.sh), serves build-web/ on a loopback
# port and plays it in Debian's Chromium emulating a phone through playwright-core (from npm).
#   scripts/web-test.sh [--shots DIR] [--bench FILE]    (options go to tests/web/phone.mjs)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cache="${BANANA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/banana-racer-web}"
playwright_version=1.66.1

bash "$here/scripts/web.sh"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
for p in chromium nodejs npm; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" &&
    ! command -v "${p/nodejs/node}" > /dev/null; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "$p"
  fi
done
node_dir="$cache/node-playwright-$playwright_version"
if [ ! -f "$node_dir/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$node_dir"
  npm install --prefix "$node_dir" --no-save --no-audit --no-fund --loglevel=error \
    "playwright-core@$playwright_version"
fi

work="$(mktemp -d)"
server=""
scores_server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2> /dev/null || true; fi
  if [ -n "$scores_server" ]; then kill "$scores_server" 2> /dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
python3 "$here/scripts/web-serve.py" --dir "$here/build-web/site" --port 0 --quiet > "$work/url" &
server=$!
for _ in $(seq 100); do
  [ -s "$work/url" ] && break
  sleep 0.1
done
url="$(head -1 "$work/url")"
[ -n "$url" ] || { echo "web test: the server did not start"; exit 1; }

# A real score server on loopback for the online boards, answering the site's page (CORS): built
# for this machine beside the art tool (scripts/web.sh configured build-web/native).
cmake --build "$here/build-web/native" --target banana-racer-scores > "$work/scores-build.log" 2>&1 ||
  { cat "$work/scores-build.log"; exit 1; }
"$here/build-web/native/server/banana-racer-scores" --db "$work/scores.sqlite3" \
  --listen 127.0.0.1:0 --allow-origin "${url%/}" 2> "$work/scores.log" &
scores_server=$!
scores=""
for _ in $(seq 100); do
  scores="$(sed -n 's/.*listening on \(http:[^ ]*\).*/\1/p' "$work/scores.log" | head -1)"
  [ -n "$scores" ] && break
  sleep 0.1
done
[ -n "$scores" ] || { cat "$work/scores.log"; echo "web test: the score server did not start"; exit 1; }
NODE_PATH="$node_dir/node_modules" timeout 300 node "$here/tests/web/phone.mjs" "$url" \
  --scores "$scores" --scores-log "$work/scores.log" "$@"
