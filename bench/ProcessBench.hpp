#pragma once

// What the process-level benchmarks (start-up, memory, idle CPU) share: starting the real
// program as a child, and the floor's one full-screen picture.
#include <SDL.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

/// In a forked child: adds `env` to the environment and becomes `argv[0]` with its arguments;
/// never returns (exit code 127 when the program cannot be run).
[[noreturn]] inline void becomeChild(const std::vector<std::string>& argv,
                                     const std::vector<std::string>& env)
{
    for (const std::string& e : env) {
        putenv(const_cast<char*>(e.c_str()));
    }
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

/// The floors' picture: one static canvas-sized texture, already filled, for `renderer`.
/// A gradient like a sky, so it is a picture and not a flat colour.
inline SDL_Texture* floorPicture(SDL_Renderer* renderer)
{
    constexpr std::size_t width = 720;
    constexpr std::size_t height = 1280;
    SDL_Texture* picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, int{width}, int{height});
    std::vector<Uint32> pixels(width * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = 0xFF000000u | static_cast<Uint32>((i / width) * 255 / height) << 8 | 0xC0u;
    }
    SDL_UpdateTexture(picture, nullptr, pixels.data(), int{width * 4});
    return picture;
}

} // namespace bench
