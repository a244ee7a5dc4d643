#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages of the named groups (default: play). Skips what is already
# installed; uses sudo when not root.
#
#   scripts/install-deps.sh [--dry-run] GROUP...
#
#   play    build and run the desktop game (scripts/play.sh)
#   test    the tests, benchmarks and checks (scripts/test.sh): the score server with PostgreSQL,
#           Xvfb, clang, the browser test's Chromium
#   music   render the songs again (tools/music/render.sh)
#   web     the web build's toolchain (scripts/web.sh): emscripten and its helpers
#
# --dry-run prints the packages that would be installed, one a line, and installs nothing.
# Another developer's new package goes into the group that needs it, so that a player never
# installs what only a developer uses.
set -euo pipefail

group_play=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libopenal-dev libsqlite3-dev nlohmann-json3-dev
  libfontconfig-dev fonts-dejavu-core libfribidi-dev
  # the scripts a player's name may be written in: Arabic, Hebrew, Devanagari and Thai; Chinese,
  # kana and Korean; monochrome emoji
  fonts-noto-core fonts-wqy-microhei fonts-symbola
  libcpp-httplib-dev libssl-dev libsecret-1-dev ca-certificates
  libvorbis-dev libzstd-dev libx11-dev
)
group_test=(
  sqlite3 libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth x11-utils xdotool sox ffmpeg clang-format clang desktop-file-utils appstream
  openssl libpqxx-dev postgresql
  # the score server's ranks in Redis, and its deploy and cluster tests: nginx in front of it
  # (server/deploy/), Redis beside PostgreSQL
  libhiredis-dev redis-server nginx
  # the browser test of the web build (scripts/web-test.sh)
  chromium
)
group_music=(fluidsynth musescore-general-soundfont-small vorbis-tools)
group_web=(emscripten dpkg-dev tcl)

dry_run=0
groups=()
for arg in "$@"; do
  case "$arg" in
    --dry-run) dry_run=1 ;;
    play | test | music | web) groups+=("$arg") ;;
    *)
      echo "install-deps.sh: unknown group '$arg' (play, test, music, web)" >&2
      exit 2
      ;;
  esac
done
[ ${#groups[@]} -gt 0 ] || groups=(play)

packages=()
for g in "${groups[@]}"; do
  list="group_${g}[@]"
  packages+=("${!list}")
done

missing=()
for p in "${packages[@]}"; do
  if [ "$dry_run" -eq 1 ] && [ -n "${BANANA_DEPS_ASSUME_NONE:-}" ]; then
    missing+=("$p")
  elif ! dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "$dry_run" -eq 1 ]; then
  printf '%s\n' "${missing[@]}" | awk 'NF && !seen[$0]++'
  exit 0
fi
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
