#!/usr/bin/env bash
# What scripts/play.sh installs for a player on a machine with none of its packages: what the
# desktop game needs to build and run, and none of the developers' toolchains.
set -euo pipefail
source_dir="$1"
list="$(bash "$source_dir/scripts/play.sh" --dry-run)"
fail() { echo "FAIL: $*"; exit 1; }
for needed in cmake libsdl2-dev libopenal-dev libbox2d-dev; do
  grep -qx "$needed" <<< "$list" || fail "play.sh would not install $needed"
done
if grep -Eiq 'emscripten|chromium|nodejs|^node-|clang|llvm|postgresql|pqxx|^libpq' <<< "$list"; then
  fail "play.sh would install a developer's package: $(grep -Ei 'emscripten|chromium|nodejs|^node-|clang|llvm|postgresql|pqxx|^libpq' <<< "$list" | tr '\n' ' ')"
fi
echo "play.sh installs $(wc -l <<< "$list") packages"
echo "1 passed, 0 failed"
