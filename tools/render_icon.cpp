// render_icon: rasterises an SVG into a square PNG of the given size with SDL2_image's own
// SVG loader, so the desktop icons are made at build time from the one drawing.
//
//   render_icon INPUT.svg OUTPUT.png SIZE
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon INPUT.svg OUTPUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[3]);
    if (size < 8 || size > 4096) {
        std::fprintf(stderr, "render_icon: size must be 8 to 4096, not '%s'\n", argv[3]);
        return 2;
    }
    SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
    if (in == nullptr) {
        std::fprintf(stderr, "render_icon: cannot read %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
    SDL_RWclose(in);
    if (picture == nullptr) {
        std::fprintf(stderr, "render_icon: cannot rasterise %s: %s\n", argv[1], IMG_GetError());
        return 1;
    }
    const int saved = IMG_SavePNG(picture, argv[2]);
    SDL_FreeSurface(picture);
    if (saved != 0) {
        std::fprintf(stderr, "render_icon: cannot write %s: %s\n", argv[2], IMG_GetError());
        return 1;
    }
    return 0;
}
