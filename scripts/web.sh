#!/usr/bin/env bash
# Builds the game for the web (WebAssembly, for a phone's browser) into build-web/ with Debian's
# emscripten. The libraries it needs are compiled for the web from Debian's own source packages
# once and kept in a cache folder, so later builds take seconds.
#
#   scripts/web.sh            build build-web/ and lay out the site to serve in build-web/site/
#                             (index.html, banana-racer.js/.wasm/.data, the art, the songs, ...)
#   scripts/web.sh --serve    build, then serve the site on http://127.0.0.1:8000/ (PORT=... to
#                             change; HOST=0.0.0.0 to let a phone on the same network in)
#
# BANANA_WEB_CACHE names the cache folder (default ~/.cache/banana-racer-web); BANANA_SCORES_URL
# names the score server the page's online boards use (start it with --allow-origin SITE).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build-web"
cache="${BANANA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/banana-racer-web}"
jobs="$(nproc)"

# --- packages -------------------------------------------------------------------------------
# The library sources come from Debian's archive: a sources file of our own adds the source lines
# next to the machine's binary ones.
src_list=/etc/apt/sources.list.d/banana-racer-web-src.sources
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
need_update=0
if [ ! -f "$src_list" ]; then
  $sudo tee "$src_list" > /dev/null <<'EOF'
# Source packages of the libraries Banana Racer's web build compiles for WebAssembly.
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  need_update=1
fi
packages=(emscripten dpkg-dev tcl build-essential cmake ninja-build fonts-dejavu-core python3
  nlohmann-json3-dev brotli python3-fonttools webp)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ] || [ $need_update -eq 1 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
fi
# Debian's emscripten runs its JavaScript tools on Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs

# --- libraries, built once into the cache -----------------------------------------------------
# Static libraries for wasm32 in $prefix: SDL2, FreeType, SDL2_ttf, SDL2_image (PNG through
# stb_image, SVG through nanosvg), Box2D, SQLite (the amalgamation), nlohmann-json's headers,
# libogg and libvorbisfile (the songs).
# Emscripten's ports download from the internet, so none are used.
build_libs() {
  local work="$1" prefix="$2"
  rm -rf "$work" "$prefix"
  mkdir -p "$work" "$prefix"
  (cd "$work" && for p in libsdl2 freetype libsdl2-ttf libsdl2-image box2d sqlite3 \
    nlohmann-json3 libogg libvorbis; do
    apt-get source -q "$p" > "$work/source-$p.log" 2>&1 ||
      { cat "$work/source-$p.log"; return 1; }
  done)
  local common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF)
  lib() { # name source-dir cmake-options...
    local name="$1" dir="$2"
    shift 2
    echo "web: building $name for WebAssembly"
    emcmake cmake -S "$dir" -B "$work/build-$name" "${common[@]}" "$@" > "$work/$name.log" 2>&1 &&
      cmake --build "$work/build-$name" -j "$jobs" >> "$work/$name.log" 2>&1 &&
      cmake --install "$work/build-$name" >> "$work/$name.log" 2>&1 ||
      { tail -40 "$work/$name.log"; return 1; }
  }
  lib sdl2 "$(echo "$work"/libsdl2-2*/)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF
  lib freetype "$(echo "$work"/freetype-*/)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  lib sdl2-ttf "$(echo "$work"/libsdl2-ttf-*/)" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2TTF_SAMPLES=OFF
  lib sdl2-image "$(echo "$work"/libsdl2-image-*/)" -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
    -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF \
    -DSDL2IMAGE_XV=OFF
  lib box2d "$(echo "$work"/box2d-*/)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF \
    -DBOX2D_BUILD_DOCS=OFF
  lib nlohmann-json "$(echo "$work"/nlohmann-json3-*/)" -DJSON_BuildTests=OFF -DJSON_Install=ON

  # SQLite's amalgamation is generated from its source tree by the native tools (tclsh).
  echo "web: building sqlite for WebAssembly"
  local sq
  sq="$(echo "$work"/sqlite3-*/)"
  mkdir -p "$work/build-sqlite"
  (cd "$work/build-sqlite" && "$sq/configure" > "$work/sqlite.log" 2>&1 &&
    make sqlite3.c >> "$work/sqlite.log" 2>&1) || { tail -40 "$work/sqlite.log"; return 1; }
  emcc -O2 -c "$work/build-sqlite/sqlite3.c" -o "$work/build-sqlite/sqlite3.o" \
    -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0
  mkdir -p "$prefix/lib" "$prefix/include"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
  cp "$work/build-sqlite/sqlite3.h" "$work/build-sqlite/sqlite3ext.h" "$prefix/include/"

  # Ogg Vorbis for the songs: libogg and libvorbis's decoder with vorbisfile. Their own build
  # files cannot size C's integer types under emscripten, so their few sources are compiled
  # directly; ogg's type header is filled in from its template with <stdint.h>'s names.
  echo "web: building libogg and libvorbis for WebAssembly"
  local ogg vorbis objects="$work/build-vorbis"
  ogg="$(echo "$work"/libogg-1*/)"
  vorbis="$(echo "$work"/libvorbis-1*/)"
  mkdir -p "$objects" "$prefix/include/ogg" "$prefix/include/vorbis"
  sed -e 's/@INCLUDE_INTTYPES_H@/0/; s/@INCLUDE_STDINT_H@/1/; s/@INCLUDE_SYS_TYPES_H@/0/' \
    -e 's/@SIZE16@/int16_t/; s/@USIZE16@/uint16_t/; s/@SIZE32@/int32_t/' \
    -e 's/@USIZE32@/uint32_t/; s/@SIZE64@/int64_t/; s/@USIZE64@/uint64_t/' \
    "$ogg/include/ogg/config_types.h.in" > "$prefix/include/ogg/config_types.h"
  cp "$ogg/include/ogg/ogg.h" "$ogg/include/ogg/os_types.h" "$prefix/include/ogg/"
  cp "$vorbis/include/vorbis/codec.h" "$vorbis/include/vorbis/vorbisfile.h" \
    "$prefix/include/vorbis/"
  for f in bitwise framing; do
    emcc -O2 -I"$prefix/include" -c "$ogg/src/$f.c" -o "$objects/ogg-$f.o" \
      2>> "$work/vorbis.log" || { tail -40 "$work/vorbis.log"; return 1; }
  done
  emar rcs "$prefix/lib/libogg.a" "$objects"/ogg-*.o
  for f in mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1 \
    floor0 res0 mapping0 registry codebook sharedbook lookup bitrate vorbisfile; do
    emcc -O2 -I"$prefix/include" -I"$vorbis/lib" -c "$vorbis/lib/$f.c" -o "$objects/vorbis-$f.o" \
      2>> "$work/vorbis.log" || { tail -40 "$work/vorbis.log"; return 1; }
  done
  emar rcs "$prefix/lib/libvorbisfile.a" "$objects"/vorbis-*.o
}

# The cache is keyed on the recipe above and the compiler, so a changed recipe rebuilds it (sed
# reads all of the version text: head leaving early could break emcc's pipe and the build).
recipe="$( (declare -f build_libs; emcc --version | sed -n 1p) | sha256sum | cut -c1-12)"
libs="$cache/libs-$recipe"
mkdir -p "$cache"
exec 9> "$cache/lock"
flock 9
if [ ! -f "$libs/prefix/.complete" ]; then
  echo "web: building the libraries into $libs (once; later builds reuse them)"
  build_libs "$libs/work" "$libs/prefix"
  rm -rf "$libs/work"
  touch "$libs/prefix/.complete"
fi
flock -u 9
prefix="$libs/prefix"
# SDL2_image's package file asks for libpng even when it reads PNG through stb_image.
sed -i 's/^if(SDL2IMAGE_PNG AND NOT SDL2IMAGE_VENDORED AND NOT TARGET PNG::PNG)$/if(FALSE)/' \
  "$prefix/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"

# --- the art, rasterised natively -------------------------------------------------------------
# The game's own loader (tools/web_art.cpp, built for this machine in build-web/native) rasterises
# and packs the pictures once per build, so a phone decodes PNG pages instead of running the SVG
# rasteriser. Two sets: "2x" for screens of about 2 device pixels to a CSS pixel (art at 1.25
# texture pixels an art pixel) and "3x" for denser ones (art at 2, the desktop's high-density
# size), as lossless WebP; the page takes the one its screen needs.
native="$build/native"
if [ ! -f "$native/build.ninja" ]; then
  cmake -S "$here" -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBANANA_TESTS=OFF \
    -DBANANA_BENCH=OFF > "$cache/native.log" 2>&1 ||
    { cat "$cache/native.log"; echo "web: the art tool needs the desktop's packages:" \
      "scripts/install-deps.sh"; exit 1; }
fi
cmake --build "$native" -j "$jobs" --target web_art > "$cache/native.log" 2>&1 ||
  { cat "$cache/native.log"; exit 1; }
art="$build/art"
stamp="$( (find "$here/assets/sprites" -type f -print0 | sort -z | xargs -0 sha256sum;
  sha256sum "$native/web_art" "$here/scripts/web.sh") | sha256sum | cut -c1-16)"
if [ "$(cat "$art/.stamp" 2> /dev/null)" != "$stamp" ]; then
  echo "web: rasterising the art"
  rm -rf "$art"
  "$native/web_art" "$here/assets" "$art/2x" 1.25
  "$native/web_art" "$here/assets" "$art/3x" 2
  # Lossy WebP at quality 85 with the alpha kept exact (and the colour under clear pixels, which
  # a filtered edge still reads): on a phone's screen it looks as the lossless pages do, at three
  # quarters of their bytes, and a race's pictures arrive that much sooner on a slow network.
  find "$art" -name '*.png' -print0 |
    xargs -0 -P "$jobs" -I{} sh -c 'cwebp -quiet -q 85 -m 6 -alpha_q 100 -exact "$1" -o "${1%.png}.webp" &&
      rm "$1"' sh {}
  sed -i 's/\.png"/.webp"/g' "$art/2x/index.json" "$art/3x/index.json"
  echo "$stamp" > "$art/.stamp"
fi

# The pages of the first screen's sprites (web/first-screen.txt), in each set, for the page to
# fetch while the game downloads.
python3 - "$art" "$here/web/first-screen.txt" > "$art/first.json.new" <<'PY'
import json, sys
art, listed = sys.argv[1], sys.argv[2]
names = [l.strip() for l in open(listed) if l.strip() and not l.startswith("#")]
first = {}
for art_set in ("2x", "3x"):
    index = json.load(open(f"{art}/{art_set}/index.json"))
    files = [t["file"] for t in index["textures"]]
    pages = []
    for name in names:
        sheet, sprite = name.split("/")
        found = [s[1] for s in index["sheets"].get(sheet, []) if s[0] == sprite]
        if not found:
            sys.exit(f"web: {listed} names {name}, which the art does not have")
        if files[found[0]] not in pages:
            pages.append(files[found[0]])
    first[art_set] = pages
print(json.dumps(first))
PY
mv "$art/first.json.new" "$art/first.json"

# --- the fonts, cut to the letters the game can show ---------------------------------------------
# DejaVu Sans's two faces with the scripts a player's name is likely in (Latin, Greek, Cyrillic)
# and the punctuation and symbols around them, without the hinting a phone's screen does not use:
# a sixth of the download.
fonts="$build/fonts"
ranges="U+0020-007E,U+00A0-024F,U+0300-036F,U+0370-03FF,U+0400-04FF,U+1E00-1EFF,U+2000-206F"
ranges="$ranges,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2200-22FF,U+2300-23FF,U+25A0-25FF"
ranges="$ranges,U+2600-26FF,U+2700-27BF"
mkdir -p "$fonts"
for face in DejaVuSans DejaVuSans-Bold; do
  from="/usr/share/fonts/truetype/dejavu/$face.ttf"
  if [ ! -f "$fonts/$face.ttf" ] || [ "$from" -nt "$fonts/$face.ttf" ]; then
    /usr/bin/python3 -m fontTools.subset "$from" --unicodes="$ranges" --no-hinting \
      --layout-features='*' --output-file="$fonts/$face.ttf" 2> /dev/null
  fi
done

# --- the game ---------------------------------------------------------------------------------
emcmake cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBANANA_WEB_ART="$art" \
  -DBANANA_WEB_FONTS="$fonts" -DBANANA_SCORES_URL="${BANANA_SCORES_URL:-}" \
  -DBANANA_TESTS=OFF -DBANANA_BENCH=OFF > "$cache/configure.log" 2>&1 ||
  { cat "$cache/configure.log"; exit 1; }
rm -f "$cache/configure.log"
cmake --build "$build" -j "$jobs"

# --- the site: only the files to serve, each text file precompressed ----------------------------
# cmake/WebPage.cmake has laid out build-web/site/; every file that compresses gets a Brotli
# (.br) and a gzip (.gz) copy beside it, made again only when the file changed.
site="$build/site"
while IFS= read -r -d '' f; do
  case "$f" in
    *.br | *.gz | *.png | *.webp | *.ogg) continue ;;
  esac
  if [ ! -f "$f.br" ] || [ "$f" -nt "$f.br" ]; then
    brotli -q 11 -f -k -n -o "$f.br" "$f"
  fi
  if [ ! -f "$f.gz" ] || [ "$f" -nt "$f.gz" ]; then
    gzip -9 -n -c "$f" > "$f.gz.new" && mv "$f.gz.new" "$f.gz"
  fi
done < <(find "$site" -type f -print0)

if [ "${1:-}" = "--serve" ]; then
  port="${PORT:-8000}"
  host="${HOST:-127.0.0.1}"
  echo "web: serving $site on http://$host:$port/ (Ctrl+C stops)"
  exec python3 "$here/scripts/web-serve.py" --dir "$site" --host "$host" --port "$port"
fi
