// Compares two pictures of the same size, as drawn before and after a change to the drawing:
//   image_diff before.png after.png [differences.png]
// prints the mean difference per channel (0..255), the share of pixels with a channel off by
// more than 32 and the largest difference; the optional third picture shows the after picture
// darkened with every pixel off by more than 8 in bright magenta. Exits 1 when the sizes differ or
// a file cannot be read.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

SDL_Surface* loadRgba(const char* path)
{
    SDL_Surface* loaded = IMG_Load(path);
    if (loaded == nullptr) {
        std::fprintf(stderr, "cannot read %s: %s\n", path, IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: image_diff before.png after.png [differences.png]\n");
        return 2;
    }
    SDL_Surface* a = loadRgba(argv[1]);
    SDL_Surface* b = loadRgba(argv[2]);
    if (a == nullptr || b == nullptr || a->w != b->w || a->h != b->h) {
        if (a != nullptr && b != nullptr) {
            std::fprintf(stderr, "sizes differ: %d x %d and %d x %d\n", a->w, a->h, b->w, b->h);
        }
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
        return 1;
    }
    double sum = 0.0;
    long long off = 0;
    int largest = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const Uint8*>(a->pixels) + y * a->pitch;
        auto* rb = static_cast<Uint8*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w; ++x) {
            int worst = 0;
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(ra[x * 4 + c] - rb[x * 4 + c]);
                sum += d;
                worst = std::max(worst, d);
            }
            largest = std::max(largest, worst);
            off += worst > 32 ? 1 : 0;
            if (argc == 4) {
                Uint8* p = rb + x * 4;
                if (worst > 8) {
                    p[0] = 255;
                    p[1] = 0;
                    p[2] = 255;
                } else {
                    p[0] = static_cast<Uint8>(p[0] / 3);
                    p[1] = static_cast<Uint8>(p[1] / 3);
                    p[2] = static_cast<Uint8>(p[2] / 3);
                }
                p[3] = 255;
            }
        }
    }
    const double pixels = static_cast<double>(a->w) * a->h;
    std::printf("mean %.3f  off>32 %.3f %%  largest %d\n", sum / (pixels * 4.0),
                100.0 * static_cast<double>(off) / pixels, largest);
    if (argc == 4 && IMG_SavePNG(b, argv[3]) != 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[3], IMG_GetError());
    }
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return 0;
}
