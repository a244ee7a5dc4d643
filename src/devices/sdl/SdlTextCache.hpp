#pragma once

#include "devices/sdl/TextRuns.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {

/// Rendered lines of text for the interface, kept as textures between frames so an unchanged
/// text costs a lookup, not a rendering. Letters are rendered white and coloured when drawn, so
/// fading or recolouring a text does not render it again. The font is found through fontconfig
/// (DejaVu Sans, bold and book). A line in another script, or right to left, is shaped by
/// HarfBuzz run by run with the script's own font (TextRuns.hpp). Lines not drawn for a few
/// seconds are let go.
class SdlTextCache {
  public:
    /// One rendered line; `texture` belongs to the cache and lives until it is let go.
    struct Line {
        SDL_Texture* texture = nullptr;
        /// Size of the texture in pixels.
        int width = 0;
        int height = 0;
    };

    /// `renderer` must outlive the cache.
    explicit SdlTextCache(SDL_Renderer* renderer);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    /// Whether a font was found; without one no text is drawn (logged once).
    bool ready() const { return !fontPaths_[0].empty(); }
    /// The line rendered at `pixelHeight` (the font's line height in texture pixels), with an
    /// outline of `outline` pixels around the letters when > 0; texture nullptr for an empty line
    /// or when no font is available.
    Line line(std::string_view text, int pixelHeight, bool bold, int outline);
    /// Ends a frame: lines not used for a while are destroyed.
    void endFrame();

    /// A line made to fit a width: the size it is drawn at and the text drawn.
    struct Fitted {
        std::string text;
        int pixelHeight = 0;
    };
    /// `text` at `pixelHeight`, shrunk as far as `floorHeight` while it is wider than
    /// `maxWidth` pixels, and at the floor cut short with "…" until it fits (the whole text
    /// when nothing fits). A text that fits as it is comes back unchanged.
    Fitted fit(std::string_view text, int pixelHeight, int floorHeight, bool bold, int maxWidth);

  private:
    struct Key {
        std::string text;
        int pixelHeight;
        bool bold;
        int outline;
        bool operator==(const Key&) const = default;
    };
    struct KeyView {
        std::string_view text;
        int pixelHeight;
        bool bold;
        int outline;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const Key& k) const;
        std::size_t operator()(const KeyView& k) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const Key& a, const Key& b) const { return a == b; }
        bool operator()(const KeyView& a, const Key& b) const;
        bool operator()(const Key& a, const KeyView& b) const { return (*this)(b, a); }
    };
    struct Entry {
        Line line;
        std::uint64_t lastFrame = 0;
    };
    struct FontEntry {
        int pointSize;
        bool bold;
        int outline;
        TTF_Font* font;
        /// Which file: -1 for the plain lines' main font, else the shaped run's script.
        int source = -1;
    };

    TTF_Font* font(int pixelHeight, bool bold, int outline);
    /// The font of a shaped run: its own instance, since a run sets the script and direction
    /// the shaper works in, and the plain lines' fonts keep theirs.
    TTF_Font* runFont(TextScript script, int pixelHeight, bool bold, int outline);
    /// A line in other scripts than the main font's, or right to left: shaped run by run, each
    /// in its own font, and laid side by side in the order they stand on the screen.
    SDL_Surface* renderShaped(std::string_view text, int pixelHeight, bool bold, int outline);

    SDL_Renderer* renderer_;
    bool ttfStarted_ = false;
    /// Book and bold font files.
    std::string fontPaths_[2];
    /// Font line height per point of size, measured once per face.
    float heightPerPoint_[2] = {1.0f, 1.0f};
    std::vector<FontEntry> fonts_;
    std::unordered_map<Key, Entry, KeyHash, KeyEqual> lines_;
    std::uint64_t frame_ = 0;
};

} // namespace platform
