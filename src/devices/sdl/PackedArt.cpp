// The web build's pictures: rasterised and packed at build time (tools/web_art.cpp, run by
// scripts/web.sh), so a phone never runs the SVG rasteriser for them. The page's data file holds
// each art set's index (/art/SET/index.json); the packed pages lie beside the page as WebP files
// that the browser fetches and decodes into the screen's textures when the game first draws one
// (devices/web/DevicePicture.cpp), so a page of art never passes through the game's memory.
// The roads stay SVG: the riders paint them, so each is rasterised here when a race first
// shows it.
#include "devices/sdl/AssetLoader.hpp"

#include "engine/core/Log.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform {

namespace {

namespace fs = std::filesystem;

/// Road pictures are painted pixel by pixel at 100 pixels a unit: exactly the screen's size.
constexpr int kRoadWidth = 720;
constexpr int kRoadHeight = 1280;
constexpr float kRoadPixelsPerUnit = 100.0f;

/// The art set the page chose for its screen ("2x" or "3x", see web/index.html).
std::string artSet()
{
    const char* set = std::getenv("BANANA_ART");
    return set != nullptr && *set != '\0' ? set : "3x";
}

/// The road's picture, rows from the bottom, rasterised from its SVG; transparent when it cannot
/// be read (logged), so the race still runs.
std::vector<std::uint8_t> rasteriseRoad(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, kRoadWidth, kRoadHeight);
    SDL_RWclose(rw);
    SDL_Surface* rgba =
        surface != nullptr ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(surface);
    if (rgba == nullptr || rgba->w != kRoadWidth || rgba->h != kRoadHeight) {
        Log::line("assets: cannot load " + file.string() + ": " + IMG_GetError());
        SDL_FreeSurface(rgba);
        return {};
    }
    const auto row = static_cast<std::size_t>(kRoadWidth) * 4u;
    std::vector<std::uint8_t> bytes(row * kRoadHeight);
    for (int y = 0; y < kRoadHeight; ++y) {
        std::memcpy(&bytes[static_cast<std::size_t>(kRoadHeight - 1 - y) * row],
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    row);
    }
    SDL_FreeSurface(rgba);
    return bytes;
}

/// "track<digits>_road.svg".
bool isRoadFile(const fs::path& file)
{
    const std::string stem = file.stem().string();
    return file.extension() == ".svg" && stem.size() > 10 && stem.starts_with("track") &&
           stem.ends_with("_road") && std::all_of(stem.begin() + 5, stem.end() - 5, [](char c) {
               return c >= '0' && c <= '9';
           });
}

/// The sheets and sprites of the set's index, each page a texture the device loads itself.
void loadIndex(Assets& assets, const fs::path& folder, const std::string& set)
{
    const fs::path indexFile = folder / set / "index.json";
    std::ifstream in(indexFile);
    nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
    if (index.is_discarded() || !index.contains("textures") || !index.contains("sheets")) {
        Log::line("assets: cannot read " + indexFile.string() + ": the game has no pictures");
        return;
    }
    std::vector<std::shared_ptr<Texture>> pages;
    for (const nlohmann::json& page : index["textures"]) {
        pages.push_back(Texture::onDevice(page.value("width", 1), page.value("height", 1),
                                          "art/" + set + "/" + page.value("file", "")));
    }
    for (const auto& [sheetName, sprites] : index["sheets"].items()) {
        SpriteSheet& sheet = assets.sheetForWriting(sheetName);
        for (const nlohmann::json& s : sprites) {
            const auto page = s.at(1).get<std::size_t>();
            if (page >= pages.size()) {
                continue;
            }
            sheet.add(std::make_unique<Sprite>(s.at(0).get<std::string>(), pages[page],
                                               PixelRect{s.at(2).get<int>(), s.at(3).get<int>(),
                                                         s.at(4).get<int>(), s.at(5).get<int>()},
                                               s.at(6).get<float>()));
        }
    }
}

} // namespace

std::unique_ptr<Assets> loadAssets(const fs::path& assetDir)
{
    return loadAssets(assetDir, {}, 1.0f);
}

std::unique_ptr<Assets> loadAssets(const fs::path& assetDir, const fs::path& /*cacheDir*/,
                                   float /*artScale*/)
{
    auto assets = std::make_unique<Assets>();
    // The sets lie beside the assets in the page's files (cmake/Web.cmake).
    loadIndex(*assets, assetDir.parent_path() / "art", artSet());
    SpriteSheet& roads = assets->sheetForWriting("roads");
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(assetDir / "tracks", error)) {
        if (isRoadFile(entry.path())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // As on the desktop, the riders paint a white layer that multiplies the picture; the
        // picture is made when the road is first drawn, the white layer when first painted.
        auto texture = std::make_shared<Texture>(kRoadWidth, kRoadHeight, Texture::Filler{});
        texture->setMultiplyBase([file] { return rasteriseRoad(file); });
        roads.add(std::make_unique<Sprite>(file.stem().string(), std::move(texture),
                                           PixelRect{0, 0, kRoadWidth, kRoadHeight},
                                           kRoadPixelsPerUnit));
    }
    return assets;
}

float artScaleFor(float /*drawScale*/)
{
    // The page picks one art set for its screen before the game starts; it stays for the page.
    return 1.0f;
}

void rasteriseAgain(Assets& /*assets*/, const fs::path& /*assetDir*/, const fs::path& /*cacheDir*/,
                    float /*artScale*/)
{
}

} // namespace platform
