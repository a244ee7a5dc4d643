/*
 * Turns strings into white textures and keeps them for reuse, keyed by text, pixel height, weight
 * and outline. A request goes through line(): a hit returns the stored texture, while a miss
 * renders plain text with one font, or other text as runs joined on one surface, and uploads the
 * result. fit() measures by asking line() for trial renderings, so its trials land in the same
 * store. Idle lines leave when endFrame() sweeps; opened fonts stay until the destructor. Nothing
 * is drawn unless the constructor could open both main faces.
 */
#include "devices/sdl/SdlTextCache.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/FontFile.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace platform {

namespace {

/// Lines not drawn for this many frames are destroyed (about five seconds at 60 frames a second).
constexpr std::uint64_t kIdleFrames = 300;

/// The font of each script other than the main one, as fontconfig patterns (book, bold): the
/// Debian packages fonts-noto-core, fonts-wqy-microhei and fonts-symbola carry them.
const std::string& scriptFontFile(TextScript script, bool bold)
{
    // Rows are picked by the script's numeric value, so they must stay in the order of TextScript.
    // The whole table is looked up on the first call and kept for the run.
    static const std::string files[][2] = {
        {fontFile("DejaVu Sans:style=Book"), fontFile("DejaVu Sans:style=Bold")},
        {fontFile("Noto Sans Arabic:style=Regular"), fontFile("Noto Sans Arabic:style=Bold")},
        {fontFile("Noto Sans Hebrew:style=Regular"), fontFile("Noto Sans Hebrew:style=Bold")},
        {fontFile("Noto Sans Devanagari:style=Regular"),
         fontFile("Noto Sans Devanagari:style=Bold")},
        {fontFile("Noto Sans Thai:style=Regular"), fontFile("Noto Sans Thai:style=Bold")},
        {fontFile("WenQuanYi Micro Hei"), fontFile("WenQuanYi Micro Hei")},
        {fontFile("WenQuanYi Micro Hei"), fontFile("WenQuanYi Micro Hei")},
        {fontFile("WenQuanYi Micro Hei"), fontFile("WenQuanYi Micro Hei")},
        {fontFile("Symbola"), fontFile("Symbola")},
    };
    return files[static_cast<int>(script)][bold ? 1 : 0];
}

constexpr const char* ellipsis = "\xE2\x80\xA6";

} // namespace

// Both overloads must give equal hashes for equal contents, or a lookup by view would miss a
// stored key.
std::size_t SdlTextCache::KeyHash::operator()(const KeyView& k) const
{
    std::size_t h = std::hash<std::string_view>{}(k.text);
    h ^= static_cast<std::size_t>(k.pixelHeight) * 0x9E3779B97F4A7C15ull;
    // The shift leaves the lowest bit for the weight: outline 2 gives 4 in book and 5 in bold, so
    // the two never mix.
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

// On any failure fontPaths_[0] ends up empty, which is what ready() tests. A missing bold face
// therefore turns off book texts too.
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
        // Probing at 100 points keeps the rounding small. If the probe measures 120 pixels the
        // ratio is 1.2, and a request for 30 pixels opens the font at 25 points.
        heightPerPoint_[face] = static_cast<float>(TTF_FontHeight(probe)) / 100.0f;
        TTF_CloseFont(probe);
    }
}

SdlTextCache::~SdlTextCache()
{
    for (auto& [key, entry] : lines_) {
        SDL_DestroyTexture(entry.line.texture);
    }
    // Fonts must be closed before TTF_Quit() shuts the library down.
    for (const FontEntry& f : fonts_) {
        TTF_CloseFont(f.font);
    }
    if (ttfStarted_) {
        TTF_Quit();
    }
}

// Fonts are kept by point size, so pixel heights that round to the same size share one. The cache
// owns the returned font; callers must not close it.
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

TTF_Font* SdlTextCache::runFont(TextScript script, int pixelHeight, bool bold, int outline)
{
    // Every script's font at the main font's point size, so their letters match in size.
    const int face = bold ? 1 : 0;
    const int points = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(pixelHeight) / heightPerPoint_[face])));
    // The script is part of the match because the scripts' fonts share sizes, weights and
    // outlines.
    const int source = static_cast<int>(script);
    for (const FontEntry& f : fonts_) {
        if (f.source == source && f.pointSize == points && f.bold == bold && f.outline == outline) {
            return f.font;
        }
    }
    const std::string& file = scriptFontFile(script, bold);
    TTF_Font* made = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), points);
    if (made == nullptr) {
        return nullptr;
    }
    TTF_SetFontOutline(made, outline);
    TTF_SetFontHinting(made, TTF_HINTING_LIGHT);
    fonts_.push_back({points, bold, outline, made, source});
    return made;
}

// Works in two passes: render each run and gather the common extent, then blit the pieces onto one
// surface along a shared baseline. A run without a usable font is left out and takes no width. The
// caller frees the result, which is nullptr when no run could be rendered.
SDL_Surface* SdlTextCache::renderShaped(std::string_view text, int pixelHeight, bool bold,
                                        int outline)
{
    struct Piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    int above = 0;
    int below = 0;
    int width = 0;
    for (const TextRun& run : visualRuns(text)) {
        TTF_Font* f = runFont(run.script, pixelHeight, bold, outline);
        if (f == nullptr) {
            continue;
        }
        // Set before every rendering, since a font reused from the list still holds the direction
        // of its last run.
        TTF_SetFontScriptName(f, scriptTag(run.script));
        TTF_SetFontDirection(f, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended(f, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface == nullptr) {
            continue;
        }
        const int ascent = TTF_FontAscent(f) + outline;
        above = std::max(above, ascent);
        below = std::max(below, surface->h - ascent);
        // Outlined runs overlap by their outline, as the letters of one run would.
        width += surface->w - (pieces.empty() ? 0 : 2 * outline);
        pieces.push_back({surface, ascent});
    }
    SDL_Surface* line =
        pieces.empty()
            ? nullptr
            : SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, above + below), 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    if (line != nullptr) {
        // White letters blended onto see-through white keep their colour at every edge.
        SDL_FillRect(line, nullptr, SDL_MapRGBA(line->format, 255, 255, 255, 0));
    }
    int x = 0;
    // Runs even when the line surface could not be made, because the pieces still have to be
    // freed.
    for (const Piece& piece : pieces) {
        if (line != nullptr) {
            SDL_Rect at{x, above - piece.ascent, piece.surface->w, piece.surface->h};
            SDL_SetSurfaceBlendMode(piece.surface, SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(piece.surface, nullptr, line, &at);
        }
        // Steps as the width was summed: pieces 40 and 30 wide with outline 2 make a line of 66,
        // the second starting at 36 and ending at 66.
        x += piece.surface->w - 2 * outline;
        SDL_FreeSurface(piece.surface);
    }
    return line;
}

// Measures without an outline. When no font is ready every width is 0, so the text comes back
// unchanged.
SdlTextCache::Fitted SdlTextCache::fit(std::string_view text, int pixelHeight, int floorHeight,
                                       bool bold, int maxWidth)
{
    Fitted fitted{std::string(text), pixelHeight};
    const auto widthOf = [&](const std::string& t, int height) {
        return line(t, height, bold, 0).width;
    };
    int width = widthOf(fitted.text, pixelHeight);
    if (width <= maxWidth || maxWidth <= 0) {
        return fitted;
    }
    // Shrink towards the floor: straight to the size that should fit, then a step at a time
    // while the letters' rounding still overflows.
    const int floor = std::max(1, std::min(floorHeight, pixelHeight));
    // Width 400 at height 40 with room for 300 starts at 30; if that still measures 304, the loop
    // tries 29. The division is sound because width is above a positive maxWidth here.
    int height =
        std::max(floor, static_cast<int>(static_cast<float>(pixelHeight) *
                                         static_cast<float>(maxWidth) / static_cast<float>(width)));
    while (height > floor && widthOf(fitted.text, height) > maxWidth) {
        --height;
    }
    fitted.pixelHeight = height;
    if (widthOf(fitted.text, height) <= maxWidth) {
        return fitted;
    }
    // At the floor: the longest start of the text that fits with the ellipsis after it.
    std::size_t low = 0;
    // Counts characters, not bytes, so a cut cannot split a UTF-8 sequence.
    std::size_t high = characterCount(text);
    while (low < high) {
        // Rounding up makes the search end: with low 4 and high 5 it tries 5, whereas rounding
        // down would try 4 and could leave low there forever.
        const std::size_t mid = (low + high + 1) / 2;
        if (widthOf(firstCharacters(text, mid) + ellipsis, height) <= maxWidth) {
            low = mid;
        } else {
            high = mid - 1;
        }
    }
    std::string cut = firstCharacters(text, low);
    // Drops spaces at the cut so the ellipsis follows the last word directly.
    while (!cut.empty() && cut.back() == ' ') {
        cut.pop_back();
    }
    fitted.text = cut + ellipsis;
    return fitted;
}

SdlTextCache::Line SdlTextCache::line(std::string_view text, int pixelHeight, bool bold,
                                      int outline)
{
    if (text.empty() || !ready() || pixelHeight <= 0) {
        return {};
    }
    const KeyView view{text, pixelHeight, bold, outline};
    // The lookup uses the view, so a hit copies no string; marking the frame keeps the line from
    // being swept.
    if (auto it = lines_.find(view); it != lines_.end()) {
        it->second.lastFrame = frame_;
        return it->second.line;
    }
    Entry entry;
    entry.lastFrame = frame_;
    const bool plain = plainLine(text);
    // Shaped text enters with f still nullptr, since renderShaped() picks its own fonts; plain
    // text needs one here.
    if (TTF_Font* f = plain ? font(pixelHeight, bold, outline) : nullptr; f != nullptr || !plain) {
        // SDL_ttf reads up to a terminating zero, which a string_view does not promise.
        const std::string owned(text);
        SDL_Surface* surface =
            plain ? TTF_RenderUTF8_Blended(f, owned.c_str(), SDL_Color{255, 255, 255, 255})
                  : renderShaped(text, pixelHeight, bold, outline);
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
    // Stored even when rendering failed, so a line that cannot be drawn is not tried again each
    // frame, only after it has idled out.
    lines_.emplace(Key{std::string(text), pixelHeight, bold, outline}, entry);
    return entry.line;
}

// Advances the clock that lastFrame is measured against, so it belongs once at the end of each
// frame. The sweep runs every 60th frame: a line last used at frame 0 is 300 old at frame 300,
// which is not yet over the limit, and goes at 360.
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
