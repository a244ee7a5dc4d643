// web_art: rasterises the game's art at build time for the web build, so a phone's browser
// decodes finished pictures instead of running the SVG rasteriser in WebAssembly at every start.
// The pictures are made by the game's own loader (the same rasteriser, sizes and packing as the
// desktop), and every packed page is written as a PNG beside an index of the sprites on it.
//
//   web_art ASSETS OUT SCALE
//
// writes OUT/index.json and OUT/pN.png for the art at SCALE texture pixels per art pixel. The
// roads are left out: the riders paint them, so the game rasterises each one itself when a race
// first shows it.
#include "devices/sdl/AssetLoader.hpp"
#include "engine/render/Assets.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

/// Writes the texture's pixels (rows from the bottom) as a PNG (rows from the top).
bool writePng(const platform::Texture& texture, const std::filesystem::path& file)
{
    const int w = texture.width();
    const int h = texture.height();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return false;
    }
    const std::uint8_t* pixels = texture.pixels();
    const auto row = static_cast<std::size_t>(w) * 4u;
    for (int y = 0; y < h; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    pixels + static_cast<std::size_t>(h - 1 - y) * row, row);
    }
    const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: web_art ASSETS OUT SCALE\n");
        return 2;
    }
    const std::filesystem::path assets = argv[1];
    const std::filesystem::path out = argv[2];
    const float scale = std::strtof(argv[3], nullptr);
    if (!(scale >= 0.5f && scale <= 4.0f)) {
        std::fprintf(stderr, "web_art: the scale must be 0.5 to 4, not '%s'\n", argv[3]);
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    // No raster cache: the build's pictures are made from the art as it is now.
    const std::unique_ptr<platform::Assets> loaded = platform::loadAssets(assets, {}, scale);

    nlohmann::json index;
    index["scale"] = scale;
    nlohmann::json textures = nlohmann::json::array();
    nlohmann::json sheets = nlohmann::json::object();
    std::map<const platform::Texture*, int> numbers;
    for (const auto& sheet : loaded->sheets()) {
        if (sheet->name() == "roads") {
            continue;
        }
        nlohmann::json sprites = nlohmann::json::array();
        for (const auto& sprite : sheet->sprites()) {
            const platform::Texture& texture = sprite->texture();
            auto [it, fresh] = numbers.try_emplace(&texture, static_cast<int>(numbers.size()));
            if (fresh) {
                const std::string file = "p" + std::to_string(it->second) + ".png";
                if (!writePng(texture, out / file)) {
                    std::fprintf(stderr, "web_art: cannot write %s: %s\n",
                                 (out / file).string().c_str(), IMG_GetError());
                    return 1;
                }
                textures.push_back({{"file", file},
                                    {"sheet", sheet->name()},
                                    {"width", texture.width()},
                                    {"height", texture.height()}});
            }
            const platform::PixelRect r = sprite->rect();
            sprites.push_back(
                {sprite->name(), it->second, r.x, r.y, r.w, r.h, sprite->pixelsPerUnit()});
        }
        sheets[sheet->name()] = std::move(sprites);
    }
    index["textures"] = std::move(textures);
    index["sheets"] = std::move(sheets);
    std::ofstream file(out / "index.json");
    file << index.dump() << "\n";
    if (!file) {
        std::fprintf(stderr, "web_art: cannot write %s\n", (out / "index.json").string().c_str());
        return 1;
    }
    return 0;
}
