# The web build (emscripten): the libraries come from the folder scripts/web.sh builds them into
# (CMAKE_PREFIX_PATH), under the names the desktop build uses, so the rest of the build is the
# same. Included from the top-level CMakeLists.txt instead of the desktop's find_package calls.

# The game throws and catches C++ exceptions (the loaders, the store): the web has them only when
# every object is compiled and linked for them.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

find_package(SDL2 REQUIRED)
find_package(SDL2_image REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(box2d REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Threads REQUIRED)
# Songs are Ogg Vorbis on the web too: libogg and libvorbisfile, compiled by scripts/web.sh, under
# the desktop's target name.
find_path(VORBISFILE_INCLUDE_DIR vorbis/vorbisfile.h REQUIRED)
find_library(VORBISFILE_LIBRARY vorbisfile REQUIRED)
find_library(OGG_LIBRARY ogg REQUIRED)
add_library(PkgConfig::VORBISFILE INTERFACE IMPORTED)
target_include_directories(PkgConfig::VORBISFILE INTERFACE ${VORBISFILE_INCLUDE_DIR})
target_link_libraries(PkgConfig::VORBISFILE INTERFACE ${VORBISFILE_LIBRARY} ${OGG_LIBRARY})

# Static SDL2_image and SDL2_ttf name their targets "-static"; emscripten's OpenAL (Web Audio)
# is a linker flag, and a browser has no fontconfig (the fonts are packed with the assets).
foreach(lib SDL2_image SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()
add_library(OpenAL::OpenAL INTERFACE IMPORTED)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
add_library(Fontconfig::Fontconfig INTERFACE IMPORTED)

set(BANANA_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH
  "The folder of the two DejaVu Sans faces to pack (scripts/web.sh cuts them down)")
set(BANANA_SCORES_URL "" CACHE STRING
  "The score server the page's online boards use (https://...); empty keeps the boards local")
set(BANANA_WEB_ART "" CACHE PATH "The folder of the rasterised art sets (scripts/web.sh makes it)")
if(NOT EXISTS "${BANANA_WEB_ART}/2x/index.json" OR NOT EXISTS "${BANANA_WEB_ART}/3x/index.json")
  message(FATAL_ERROR "BANANA_WEB_ART must name the art sets made by tools/web_art.cpp "
    "(scripts/web.sh does this)")
endif()

# Device code: the web's own in place of the desktop's.
set(BANANA_SYSTEM_DEVICE web)
# The web's own device code hands SDL's textures to the page (DevicePicture.cpp).
set(BANANA_SYSTEM_DEVICE_LIBS SDL2::SDL2)
set(BANANA_APP_EXCLUDE desktop)
# The loopback sound output renders into memory for tests; Web Audio has none.
set(BANANA_OPENAL_EXCLUDE_FILES "/OpenAlLoopbackDevice\\.cpp$")
# The web's art comes rasterised from the build (devices/sdl/PackedArt.cpp) instead of from the
# SVG loader.
set(BANANA_SDL_EXCLUDE_FILES "/AssetLoader\\.cpp$")

# Links the game into the build folder (banana-racer.js, .wasm, .data) and lays out the site in
# build-web/site/ (cmake/WebPage.cmake): those three, the page's own files from web/ (index.html,
# the manifest, the service worker, the icons), the tracks' songs and the art pages.
function(banana_web_app target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  set(lazy_songs menu.ogg beach.ogg log.ogg cave.ogg)
  set(lazy_songs_excluded)
  foreach(song IN LISTS lazy_songs)
    list(APPEND lazy_songs_excluded "SHELL:--exclude-file */music/${song}")
  endforeach()
  # Handed to WebPage.cmake as one argument.
  string(JOIN "," lazy_song_names ${lazy_songs})
  set(fonts ${BANANA_WEB_FONTS})
  # The heap starts at what a whole race needs: after a full race it is still 64 MiB
  # (bench/web.sh), so a race never grows it (a growth holds the old heap and the new one at
  # once); it may still grow for anything larger.
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXIT_RUNTIME=0 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ENV,ccall,cwrap,UTF8ToString,addRunDependency,removeRunDependency]
    -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
    -lidbfs.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    # The songs' MIDI sources are not played; the songs (half a megabyte each, the menu theme
    # too) are fetched when the game first wants one (src/devices/web/SongArrival.cpp), so the
    # page starts with the stings alone and the menu's music comes in once it has arrived.
    "SHELL:--exclude-file */music/*.mid"
    # The pictures come rasterised (BANANA_WEB_ART, made by scripts/web.sh with tools/web_art.cpp):
    # the data file holds the index of each art set, the pages lie beside the page.
    "SHELL:--exclude-file */sprites/*.svg"
    "SHELL:--preload-file ${BANANA_WEB_ART}/2x/index.json@/art/2x/index.json"
    "SHELL:--preload-file ${BANANA_WEB_ART}/3x/index.json@/art/3x/index.json"
    ${lazy_songs_excluded}
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
  # The data file changes when an asset does.
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${assets}
    ${BANANA_WEB_ART}/2x/index.json ${BANANA_WEB_ART}/3x/index.json)
  # Runs after every build: cheap, and the service worker's build id follows the game's files.
  add_custom_target(${target}-page ALL
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web -DOUT=${CMAKE_BINARY_DIR}
      -DSITE=${CMAKE_BINARY_DIR}/site -DART=${BANANA_WEB_ART} -DSCORES_URL=${BANANA_SCORES_URL}
      -DMUSIC=${CMAKE_SOURCE_DIR}/assets/music -DSONGS=${lazy_song_names}
      -P ${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake
    DEPENDS ${target}
    COMMENT "Laying out the web page")
endfunction()
