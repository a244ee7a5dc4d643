#!/usr/bin/env bash
# Fails on a wrong-way dependency between the game's folders: a folder may include, name or
# forward-declare only itself and the folders below it (docs/architecture.md, "Folders").
# Usage: check-layers.sh [TREE] (default: this repository).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# Top to bottom. Each folder sees the ones after it.
layers=(app scene screens race playerdata scenery services platform)

status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
    folder=${layers[i]}
    [[ -d src/$folder ]] || continue
    above=("${layers[@]:0:i}")
    ((${#above[@]})) || continue
    names=$(IFS='|'; echo "${above[*]}")
    # An include of a folder above, a qualified name of its namespace, or a forward
    # declaration inside it: each ties this folder to one above.
    pattern="#include \"($names)/|\\b($names)::|namespace ($names)\\b"
    if hits=$(grep -rnE "$pattern" "src/$folder" --include='*.cpp' --include='*.hpp'); then
        echo "layers: src/$folder may use only: ${layers[*]:i+1}"
        echo "$hits" | sed 's/^/  wrong way: /'
        status=1
    fi
done
if ((status == 0)); then
    echo "layers: every game folder depends only on the folders below it"
fi
exit $status
