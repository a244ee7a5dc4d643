#!/usr/bin/env bash
# Fails on a wrong-way dependency between the folders of src/: a folder may include, name or
# forward-declare only itself and the folders below it (docs/architecture.md, "Folders"). The
# build enforces the includes too (each folder's library sees only the include folders below it);
# this check also catches qualified names and forward declarations, which need no include.
# Usage: check-layers.sh [TREE] (default: this repository).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

folders=(app scene screens race playerdata scenery services online content devices engine)
# The game's own folders: their namespaces carry their names.
game=(app scene screens race playerdata scenery services)
declare -A below=(
    [app]="scene screens race playerdata scenery services online content devices engine"
    [scene]="screens race playerdata scenery services content engine"
    [screens]="race playerdata scenery services content engine"
    [race]="playerdata scenery services content engine"
    [playerdata]="scenery services content engine"
    [scenery]="services content engine"
    [services]="content engine"
    [online]="devices engine"
    [content]="engine"
    [devices]="engine"
    [engine]=""
)

status=0
for folder in "${folders[@]}"; do
    [[ -d src/$folder ]] || continue
    read -ra allowed <<< "${below[$folder]}"
    banned=()
    for other in "${folders[@]}"; do
        [[ $other == "$folder" || " ${allowed[*]} " == *" $other "* ]] || banned+=("$other")
    done
    ((${#banned[@]})) || continue
    names=$(IFS='|'; echo "${banned[*]}")
    spaces=()
    for other in "${banned[@]}"; do
        [[ " ${game[*]} " == *" $other "* ]] && spaces+=("$other")
    done
    # An include of a folder above, a qualified name of its namespace, or a forward
    # declaration inside it: each ties this folder to one above.
    pattern="#include \"($names)/"
    if ((${#spaces[@]})); then
        spacenames=$(IFS='|'; echo "${spaces[*]}")
        pattern="$pattern|\\b($spacenames)::|namespace ($spacenames)\\b"
    fi
    if hits=$(grep -rnE "$pattern" "src/$folder" --include='*.cpp' --include='*.hpp'); then
        echo "layers: src/$folder may use only: ${below[$folder]}"
        echo "$hits" | sed 's/^/  wrong way: /'
        status=1
    fi
done

# The game's folders reach SDL, OpenAL, Box2D and SQLite only through the engine's interfaces.
for folder in "${game[@]}"; do
    [[ $folder != app && -d src/$folder ]] || continue
    if hits=$(grep -rnE '#include <(SDL|AL/|box2d/|sqlite3)' "src/$folder" --include='*.cpp' \
        --include='*.hpp'); then
        echo "layers: src/$folder includes a device's own header"
        echo "$hits" | sed 's/^/  wrong way: /'
        status=1
    fi
done
if ((status == 0)); then
    echo "layers: every folder depends only on the folders below it"
fi
exit $status
