#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the game needs to build, play and test.
# Skips what is already installed; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev libopenal-dev libsqlite3-dev sqlite3 nlohmann-json3-dev
  libfontconfig-dev fonts-dejavu-core libfribidi-dev
  # the scripts a player's name may be written in: Arabic, Hebrew, Devanagari and Thai; Chinese,
  # kana and Korean; monochrome emoji
  fonts-noto-core fonts-wqy-microhei fonts-symbola
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth sox ffmpeg clang-format clang desktop-file-utils appstream
  libcpp-httplib-dev libssl-dev openssl libpqxx-dev postgresql libsecret-1-dev ca-certificates
  libvorbis-dev fluidsynth musescore-general-soundfont-small vorbis-tools
  # the score server's ranks in Redis, and its deploy and cluster tests: nginx in front of it
  # (server/deploy/), Redis beside PostgreSQL
  libhiredis-dev redis-server nginx
  # the web build (scripts/web.sh) and its browser test
  emscripten dpkg-dev tcl chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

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
