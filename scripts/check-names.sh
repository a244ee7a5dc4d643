#!/usr/bin/env bash
# Fails when docs/names.md and the game's headers disagree: every class whose header carries the
# kept-name note has a row in the key, and every row names a class whose header carries it.
# Usage: check-names.sh [TREE] (default: this repository).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
note='A name kept from the original design: docs/names.md says what it is.'
status=0
noted=$(grep -rl --include='*.hpp' -F "$note" src | sort)
declare -A inHeaders=()
for header in $noted; do
    name=$(grep -A1 -F "$note" "$header" | sed -nE 's/^(class|struct) ([A-Za-z0-9_]+).*/\2/p' | head -1)
    if [[ -z $name ]]; then
        echo "names: $header carries the note but no class follows it"
        status=1
        continue
    fi
    inHeaders[$name]=$header
    folder=$(dirname "$header")
    if ! grep -qE "^\| \`$name\` \| \`$folder/\` \|" docs/names.md; then
        echo "names: $name ($header) has no row in docs/names.md"
        status=1
    fi
done
while read -r name; do
    if [[ -z ${inHeaders[$name]:-} ]]; then
        echo "names: docs/names.md lists $name, whose header carries no note"
        status=1
    fi
done < <(sed -nE 's/^\| `([A-Z][A-Za-z0-9_]*)` \| `src\/.*/\1/p' docs/names.md)
if ((status == 0)); then
    echo "names: ${#inHeaders[@]} kept names, each with its row and its note"
fi
exit $status
