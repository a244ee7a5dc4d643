#!/usr/bin/env bash
# Fails when a tracked file sits where it does not belong: at the root only README.md, the build
# files and dot-files; no scripted-run input (.script) among the tools in scripts/ (they live in
# tests/scripts/); no screenshot in docs/screenshots/ that README.md or a page of docs/ does not
# show; each shop
# title written once, in the catalogue.
# Usage: check-tree.sh [TREE] (default: this repository).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
if ! git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    echo "tree: not a git checkout, nothing to check"
    exit 0
fi
status=0
while read -r file; do
    case "$file" in
    README.md | CMakeLists.txt | .*) ;;
    *)
        echo "tree: $file does not belong at the root"
        status=1
        ;;
    esac
done < <(git ls-files | grep -v /)
if stray=$(git ls-files 'scripts/*.script'); [[ -n $stray ]]; then
    echo "tree: scripted-run inputs belong in tests/scripts/: $stray"
    status=1
fi
while read -r shot; do
    if ! grep -qF "$shot" README.md && ! grep -qF "${shot#docs/}" docs/*.md; then
        echo "tree: $shot is shown neither in README.md nor in docs/"
        status=1
    fi
done < <(git ls-files 'docs/screenshots/*.png')
# Each shop item's title is written once, in the catalogue (a track's title is its picture's
# name, which the pictures' own code names too).
while read -r title; do
    files=$(grep -rlF "\"$title\"" src)
    if [[ $files != src/playerdata/ShopCatalogue.cpp ]]; then
        echo "tree: the shop title \"$title\" is written in:" $files
        status=1
    fi
done < <(sed -nE 's/.*CatalogueItem\{ShopKind::(Look|Dust), [0-9]+, [0-9]+, "([^"]+)".*/\2/p' \
    src/playerdata/ShopCatalogue.cpp)
if ((status == 0)); then
    echo "tree: every file in its place"
fi
exit $status
