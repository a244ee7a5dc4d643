#pragma once

#include "devices/sdl/SdlTextCache.hpp"
#include "engine/core/Math.hpp"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Vertex;

namespace platform {

class Scene;
class Object;
class Sprite;
class Texture;
class Camera;
class Canvas;
class Image;
class Text;
class SdlTextCache;
class ParticleSystem;

/// Draws a scene with an SDL renderer whose logical size is the 720 x 1280 screen: every
/// enabled camera by depth (world sprites and particles sorted by drawing order, sprite masks
/// covering the pictures hidden under them), then the interface canvases on top (images and
/// texts in tree order, canvases by sorting order). Pictures below a canvas belong to the
/// interface: world sprites and particles there are not drawn.
///
/// Device copies of textures are made on first use and refreshed when a texture's version
/// changes (streaming textures for pictures that are painted, such as the roads); buffers are
/// kept between frames, so a steady frame allocates nothing. Does not own the SDL renderer.
class SdlRenderer {
  public:
    /// `renderer` must outlive this object and have logical size 720 x 1280.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Clears and draws the scene; the caller presents.
    void draw(const Scene& scene);

    /// The software renderer turns, mirrors and scales a picture again on every copy (with
    /// fresh buffers each time); with the copy cache it draws each such copy seen a second time
    /// once into a picture of its own and blits that from then on. Turns are kept to whole degrees
    /// (under half a degree off: invisible); scaled copies are the same pixels as without the
    /// cache. On by default on the software renderer; a device that turns and scales for free never
    /// uses it. The cache holds at most `kCopyCachePixels` pixels, least recently used go.
    void setCopyCache(bool on);
    static constexpr std::size_t kCopyCachePixels = std::size_t{1} << 20;
    struct CopyCacheFigures {
        std::size_t copies = 0;
        std::size_t pixels = 0;
        std::uint64_t hits = 0;
        std::uint64_t misses = 0;
    };
    CopyCacheFigures copyCacheFigures() const;

    /// The width in interface units, before the object's scale, of the text's widest line as it
    /// is drawn (fitted to its box when it fits itself).
    float textWidth(const Text& text);

  private:
    /// The text's lines and pixel height as drawn: as given, or shrunk and cut to its box.
    SdlTextCache::Fitted fittedText(const Text& text);
    struct Item;
    struct DeviceTexture {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<Texture> source;
        std::uint32_t version = 0;
        bool streaming = false;
        /// Every pixel fully opaque (a road): drawn without blending, a plain copy.
        bool opaque = false;
    };
    struct PressedLook {
        const Image* image;
        float scale;
        Color tint;
    };

    /// The device copy of the texture's last upload; made or refreshed as needed. Nullptr when
    /// the device cannot make it.
    const DeviceTexture* deviceTexture(const std::shared_ptr<Texture>& texture);
    void collect(const Object& object);
    /// Draws the camera's view; `cleared` when the whole screen already has its clear colour.
    void drawCamera(const Camera& camera, bool cleared);
    void drawItem(const Item& item);
    /// Draws a particle system as one batch; `bounds` (when not null) receives the screen box
    /// of the drawn particles (width 0 when none).
    void drawParticles(const ParticleSystem& ps, SDL_Rect* bounds);
    void drawCovers(const SDL_Rect& area);
    /// Screen position (logical pixels, y down) of a world point in the current camera.
    Vec2 toScreen(Vec2 world) const;
    /// Draws a sprite centred on a screen point with a size in screen pixels; `bounds` (when not
    /// null) receives the screen box it may have touched. False when nothing was drawn.
    /// `speck`: a particle, whose tint may be baked into a cached copy.
    bool drawSprite(const Sprite& sprite, Color color, Vec2 screenCentre, Vec2 screenSize,
                    float degrees, bool mirrorX, bool mirrorY, SDL_Rect* bounds,
                    bool speck = false);
    bool drawWorldSprite(const Sprite& sprite, Color color, Vec2 worldPos, float degrees,
                         Vec2 scale, bool flipX, bool flipY, SDL_Rect* bounds);
    void drawCanvas(const Canvas& canvas);
    void drawInterface(const Object& object, Vec2 canvasOrigin);
    void drawImage(const Image& image, Vec2 canvasOrigin);
    void drawText(const Text& text, Vec2 canvasOrigin);
    void drawRect(Color color, Vec2 screenCentre, Vec2 screenSize, float degrees);
    void dropUnusedTextures();
    /// Draws a turned, mirrored or scaled copy from the copy cache, making it first when
    /// needed; false when the cache cannot take it (the caller draws it directly).
    /// `bakeTint`: the colour goes into the copy too (dust specks: a plain blended blit is
    /// several times cheaper than a tinted one), its alpha kept to steps of 4 of 255.
    bool drawCachedCopy(SDL_Texture* texture, std::uint64_t id, std::uint32_t version,
                        const SDL_Rect& src, const SDL_FRect& dst, float angle, int flip,
                        int blendMode, Color color, bool bakeTint);
    void clearCopyCache();

    struct CopyKey {
        std::uint64_t texture = 0;
        std::uint32_t version = 0;
        int srcX = 0;
        int srcY = 0;
        int srcW = 0;
        int srcH = 0;
        int width = 0;
        int height = 0;
        /// Whole degrees of the turn, 0..359.
        int degrees = 0;
        int flip = 0;
        /// The tint baked into the copy (RGBA bytes) when `tinted`.
        std::uint32_t tint = 0;
        bool tinted = false;
        bool operator==(const CopyKey&) const = default;
    };
    struct CopyKeyHash {
        std::size_t operator()(const CopyKey& k) const;
    };
    struct CachedCopy {
        SDL_Texture* texture = nullptr;
        /// Where the copy's own rectangle lies in the cached picture.
        int offsetX = 0;
        int offsetY = 0;
        int side = 0;
        int sideY = 0;
        /// The copy's place in the order of use, most recent first.
        std::list<CopyKey>::iterator place;
    };

    SDL_Renderer* renderer_;
    std::unique_ptr<SdlTextCache> text_;
    bool copyCache_ = false;
    std::unordered_map<CopyKey, CachedCopy, CopyKeyHash> copies_;
    std::size_t copyPixels_ = 0;
    std::list<CopyKey> copyOrder_;
    /// Keys of copies drawn once and not kept yet.
    std::unordered_set<std::size_t> seenOnce_;
    std::uint64_t copyHits_ = 0;
    std::uint64_t copyMisses_ = 0;
    std::unordered_map<std::uint64_t, DeviceTexture> textures_;
    std::vector<std::uint32_t> flipBuffer_;
    /// Pictures' CPU copies were freed this frame: the frame ends by giving the memory back.
    bool releasedSinceTrim_ = false;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Item> items_;
    std::vector<Item> covers_;
    std::vector<const Camera*> cameras_;
    std::vector<const Canvas*> canvases_;
    std::vector<PressedLook> pressed_;
    std::uint64_t frame_ = 0;
    /// Text is rendered at the output's own resolution: output pixels per interface unit.
    float textScale_ = 1.0f;
    // The view of the camera being drawn.
    Vec2 viewCentre_;
    float pixelsPerUnit_ = 100.0f;
    int viewportX_ = 0;
    int viewportY_ = 0;
    int viewportW_ = 720;
    int viewportH_ = 1280;
};

} // namespace platform
