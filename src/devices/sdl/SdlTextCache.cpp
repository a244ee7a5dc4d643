#include "devices/sdl/SdlTextCache.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/FontFile.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <functional>

namespace platform {

namespace {

/// Lines not drawn for this many frames are destroyed (about five seconds at 60 frames a second).
constexpr std::uint64_t kIdleFrames = 300;

} // namespace

std::size_t SdlTextCache::KeyHash::operator()(const KeyView& k) const
{
    std::size_t h = std::hash<std::string_view>{}(k.text);
    h ^= static_cast<std::size_t>(k.pixelHeight) * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::size_t>(k.outline) << 1 | (k.bold ? 1u : 0u)) * 0xC2B2AE3D27D4EB4Full;
    return h;
}

std::size_t SdlTextCache::KeyHash::operator()(const Key& k) const
{
    return (*this)(KeyView{k.text, k.pixelHeight, k.bold, k.outline});
}

bool SdlTextCache::KeyEqual::operator()(const KeyView& a, const Key& b) const
{
    return a.pixelHeight == b.pixelHeight && a.bold == b.bold && a.outline == b.outline &&
           a.text == b.text;
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer)
{
    if (TTF_Init() != 0) {
        Log::line(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    ttfStarted_ = true;
    // Asking fontconfig takes a while; the answer holds for the whole run.
    static const std::string book = fontFile("DejaVu Sans:style=Book");
    static const std::string bold = fontFile("DejaVu Sans:style=Bold");
    fontPaths_[0] = book;
    fontPaths_[1] = bold;
    for (int face = 0; face < 2; ++face) {
        TTF_Font* probe =
            fontPaths_[face].empty() ? nullptr : TTF_OpenFont(fontPaths_[face].c_str(), 100);
        if (probe == nullptr) {
            Log::line("text: no usable font found (" + fontPaths_[face] + "); texts are not drawn");
            fontPaths_[0].clear();
            return;
        }
        heightPerPoint_[face] = static_cast<float>(TTF_FontHeight(probe)) / 100.0f;
        TTF_CloseFont(probe);
    }
}

SdlTextCache::~SdlTextCache()
{
    for (auto& [key, entry] : lines_) {
        SDL_DestroyTexture(entry.line.texture);
    }
    for (const FontEntry& f : fonts_) {
        TTF_CloseFont(f.font);
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
}

TTF_Font* SdlTextCache::font(int pixelHeight, bool bold, int outline)
{
    const int face = bold ? 1 : 0;
    // The font's line height, not its point size, is what the interface asks for.
    const int points = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(pixelHeight) / heightPerPoint_[face])));
    for (const FontEntry& f : fonts_) {
        if (f.pointSize == points && f.bold == bold && f.outline == outline) {
            return f.font;
        }
    }
    TTF_Font* made = TTF_OpenFont(fontPaths_[face].c_str(), points);
    if (made == nullptr) {
        return nullptr;
    }
    TTF_SetFontOutline(made, outline);
    TTF_SetFontHinting(made, TTF_HINTING_LIGHT);
    fonts_.push_back({points, bold, outline, made});
    return made;
}

SdlTextCache::Line SdlTextCache::line(std::string_view text, int pixelHeight, bool bold,
                                      int outline)
{
    if (text.empty() || !ready() || pixelHeight <= 0) {
        return {};
    }
    const KeyView view{text, pixelHeight, bold, outline};
    if (auto it = lines_.find(view); it != lines_.end()) {
        it->second.lastFrame = frame_;
        return it->second.line;
    }
    Entry entry;
    entry.lastFrame = frame_;
    if (TTF_Font* f = font(pixelHeight, bold, outline)) {
        const std::string owned(text);
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(f, owned.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface != nullptr) {
            entry.line.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            entry.line.width = surface->w;
            entry.line.height = surface->h;
            SDL_FreeSurface(surface);
            if (entry.line.texture != nullptr) {
                SDL_SetTextureBlendMode(entry.line.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.line.texture, SDL_ScaleModeLinear);
            }
        }
    }
    lines_.emplace(Key{std::string(text), pixelHeight, bold, outline}, entry);
    return entry.line;
}

void SdlTextCache::endFrame()
{
    ++frame_;
    if (frame_ % 60 != 0) {
        return;
    }
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastFrame > kIdleFrames) {
            SDL_DestroyTexture(it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform
