#!/usr/bin/env bash
# Fails when a tracked file sits where it does not belong: at the root only README.md, the build
# files and dot-files; no scripted-run input (.script) among the tools in scripts/ (they live in
# tests/scripts/); no screenshot in docs/screenshots/ that README.md does not show.
# Usage: check-tree.sh [TREE] (default: this repository).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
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
    if ! grep -qF "$shot" README.md; then
        echo "tree: $shot is not shown in README.md"
        status=1
    fi
done < <(git ls-files 'docs/screenshots/*.png')
if ((status == 0)); then
    echo "tree: every file in its place"
fi
exit $status
