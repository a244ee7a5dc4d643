/*
 * Draws a scene with SDL one frame at a time: the scene tree is walked into flat lists, the world
 * parts are sorted once, each camera replays that sorted list through its own viewport, and the
 * canvases are laid over the whole screen last. The lists hold bare pointers into the scene, so
 * they mean something only during one draw. Viewport, view centre, pixel scale and text scale are
 * shared state that must be set before the drawing steps that read them. Pictures reach the device
 * when first needed and again when their version changes. On a software renderer, scaled or turned
 * pictures may also be kept as ready-made copies.
 */
#include "devices/sdl/SdlRenderer.hpp"

#include "devices/sdl/SdlTextCache.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DevicePicture.hpp"
#include "engine/render/DrawnWalk.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteMask.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

#include <SDL.h>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// Positions and sizes here are in this 720 x 1280 space, not in window pixels; the renderer's
// scale maps it to the window, and text reads that scale to rasterise its letters at the right
// height.
constexpr int kScreenWidth = 720;
constexpr int kScreenHeight = 1280;
/// Copies seen once are remembered by key up to this many, then forgotten all at once.
constexpr std::size_t kLargestSeenOnce = 8192;
/// A cached copy is at most this many pixels (1 MiB); larger ones are drawn directly.
constexpr int kLargestCachedCopy = 512 * 512;

/// Pictures go to the device in bands of rows of at most this many pixels (256 KiB).
constexpr std::size_t kUploadBandPixels = 64u * 1024u;

// Rounds to the nearest step after clamping, so 0.5 gives 127.5 and then 128, and a colour pushed
// above 1 by a tint stays at 255 instead of wrapping round in the 8-bit cast.
std::uint8_t channel(float v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Alpha multiplies too, so a half-clear tint on a half-clear colour gives 0.25. Nothing is clamped
// here; `channel` does that when the colour goes to SDL.
Color multiply(Color a, Color b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// Stable insertion sort for the handful of cameras and canvases: no allocation, unlike
/// std::stable_sort.
template <class T, class Less> void insertionSort(std::vector<T>& v, Less less)
{
    for (std::size_t i = 1; i < v.size(); ++i) {
        T x = v[i];
        std::size_t j = i;
        // The comparison must be strict: x stops behind an element equal to it, which keeps two
        // cameras of the same depth in the order the scene gave them.
        while (j > 0 && less(x, v[j - 1])) {
            v[j] = v[j - 1];
            --j;
        }
        v[j] = x;
    }
}

} // namespace

// One gathered part of the scene. Exactly one of the three pointers is set: `items_` holds sprites
// and particle systems, `covers_` holds masks. `drawItem` takes a null `sprite` to mean particles,
// so a mask must never enter `items_`. The remaining fields are sort keys, which covers leave at
// zero.
struct SdlRenderer::Item {
    const SpriteRenderer* sprite = nullptr;
    const ParticleSystem* particles = nullptr;
    const SpriteMask* mask = nullptr;
    int order = 0;
    bool masked = false;
    // The part's index in `items_` when gathered, so no two parts of a frame share one.
    std::uint32_t sequence = 0;
};

// The renderer is borrowed, not owned: it must still exist when this object is destroyed, because
// the destructor frees the textures made from it.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer)
    : renderer_(renderer), text_(std::make_unique<SdlTextCache>(renderer))
{
    // These lists are cleared but not shrunk between frames, so an ordinary frame allocates
    // nothing for them. 4096 vertices and 6144 indices are both room for 1024 specks, at four
    // corners and six indices each.
    items_.reserve(512);
    vertices_.reserve(4096);
    indices_.reserve(6144);
    covers_.reserve(8);
    cameras_.reserve(4);
    canvases_.reserve(32);
    pressed_.reserve(8);
    // Only the software renderer gains from kept copies: a GPU turns and scales for free.
    // BANANA_COPY_CACHE=off draws every copy directly, to compare pictures and costs.
    SDL_RendererInfo info{};
    // When SDL cannot describe the renderer it counts as not software, and the copy cache stays
    // off.
    const bool software =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const char* cache = std::getenv("BANANA_COPY_CACHE");
    setCopyCache(software && (cache == nullptr || std::string_view(cache) != "off"));
}

// Both maps hold raw SDL handles that nothing else frees.
SdlRenderer::~SdlRenderer()
{
    clearCopyCache();
    for (auto& [id, t] : textures_) {
        SDL_DestroyTexture(t.texture);
    }
}

// Mixes the key a 64-bit word at a time. `drawCachedCopy` also remembers pictures seen once by
// this hash alone; a clash there only makes a copy at first sight instead of second. A field added
// to the key belongs here too, or keys differing only in it will share a hash.
std::size_t SdlRenderer::CopyKeyHash::operator()(const CopyKey& k) const
{
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(k.texture);
    mix(k.version);
    // The low half goes through an unsigned 32-bit cast so that a negative value cannot spread its
    // sign bits over the high half.
    mix(static_cast<std::uint64_t>(k.srcX) << 32 | static_cast<std::uint32_t>(k.srcY));
    mix(static_cast<std::uint64_t>(k.srcW) << 32 | static_cast<std::uint32_t>(k.srcH));
    mix(static_cast<std::uint64_t>(k.width) << 32 | static_cast<std::uint32_t>(k.height));
    // The flip is at most 3 and fits the low 8 bits: 90 degrees with flip 1 packs to 90 x 256 + 1
    // = 23041.
    mix(static_cast<std::uint64_t>(k.degrees) << 8 | static_cast<std::uint32_t>(k.flip));
    // The low bit tells a baked tint from none, so an untinted key and one with a tint value of 0
    // stay apart.
    mix(static_cast<std::uint64_t>(k.tint) << 1 | (k.tinted ? 1u : 0u));
    return static_cast<std::size_t>(h);
}

// Asking for the cache is not enough: copies are drawn into textures, so it stays off without an
// error on a renderer that has no target textures. Turning it off frees the copies at once.
void SdlRenderer::setCopyCache(bool on)
{
    SDL_RendererInfo info{};
    const bool able = SDL_GetRendererInfo(renderer_, &info) == 0 &&
                      (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
    copyCache_ = on && able;
    if (!copyCache_) {
        clearCopyCache();
    }
}

// A miss is counted when a copy is made. Pictures that `drawCachedCopy` hands back to be drawn
// directly count as neither hit nor miss, and clearing the cache leaves both counts as they are.
SdlRenderer::CopyCacheFigures SdlRenderer::copyCacheFigures() const
{
    return {copies_.size(), copyPixels_, copyHits_, copyMisses_};
}

// The map and the order list must be emptied together: each copy keeps an iterator into the list,
// and the list holds the keys of the map.
void SdlRenderer::clearCopyCache()
{
    for (auto& [key, copy] : copies_) {
        SDL_DestroyTexture(copy.texture);
    }
    copies_.clear();
    copyOrder_.clear();
    seenOnce_.clear();
    copyPixels_ = 0;
}

// Returns false when the picture should be drawn directly. Each such return comes before the
// texture's tint and blend mode are touched, so the caller's settings still hold. On true the
// picture is on the screen, but the texture's own settings may have been replaced while its copy
// was made. The blend mode is not part of the key because it is set anew at each draw.
bool SdlRenderer::drawCachedCopy(SDL_Texture* texture, std::uint64_t id, std::uint32_t version,
                                 const SDL_Rect& src, const SDL_FRect& dst, float angle, int flip,
                                 int blendMode, Color color, bool bakeTint)
{
    // The software renderer truncates the copy's rectangle to whole pixels; so does the cache,
    // so a scaled copy lands on the very pixels it would without it.
    const int width = std::max(static_cast<int>(dst.w), 1);
    // A picture scaled below one pixel still gets a copy one pixel wide or high, as a texture
    // cannot have a side of zero.
    const int height = std::max(static_cast<int>(dst.h), 1);
    const bool turned = angle != 0.0f || flip != 0;
    CopyKey key{id, version, src.x, src.y, src.w, src.h, width, height, 0, flip, 0, bakeTint};
    // The alpha is rounded to steps of 4 so that a fading speck reuses copies instead of making
    // one for each shade: 130 becomes 132 and 253 becomes 252. 254 would become 256 and is held at
    // 255, while 1 becomes 0.
    const Uint8 tint[4] = {channel(color.r), channel(color.g), channel(color.b),
                           static_cast<Uint8>(std::min(255, (channel(color.a) + 2) / 4 * 4))};
    if (bakeTint) {
        // A baked copy is always blended when drawn later, so only blended pictures qualify. A
        // tint whose alpha was rounded to 0 would bake an empty copy, so that picture is drawn
        // directly instead.
        if (blendMode != SDL_BLENDMODE_BLEND || tint[3] == 0) {
            return false;
        }
        // Red lies in the top byte and alpha in the lowest: 255, 128, 0, 252 gives 0xFF8000FC.
        key.tint = static_cast<std::uint32_t>(tint[0]) << 24 |
                   static_cast<std::uint32_t>(tint[1]) << 16 |
                   static_cast<std::uint32_t>(tint[2]) << 8 | tint[3];
    }
    // Whole degrees let nearly equal turns share a copy, at the cost of up to half a degree.
    if (turned) {
        // SDL turns clockwise; the world turns counter-clockwise.
        key.degrees = static_cast<int>(std::lround(wrapDegrees(-angle))) % 360;
        // The remainder keeps its sign in C++, so a world turn of 90.3 that arrives as -90 is
        // moved to 270; otherwise one turn could have two keys.
        key.degrees += key.degrees < 0 ? 360 : 0;
    } else if (width == src.w && height == src.h && !bakeTint) {
        // Upright, at its own size and without a baked tint, a copy would equal its source and
        // save nothing.
        return false;
    }
    // A turned copy is drawn into a square that holds it at any turn.
    const int side =
        turned ? static_cast<int>(std::ceil(std::sqrt(static_cast<double>(width) * width +
                                                      static_cast<double>(height) * height))) +
                     4
               : width;
    // A turned 30 x 40 picture has a diagonal of 50 and gets a 54 x 54 square; an upright one gets
    // a texture of exactly its own size.
    const int sideY = turned ? side : height;
    // The limit is on area, not on sides: 600 x 400 is 240000 pixels and passes, 600 x 500 is
    // 300000 and is drawn directly.
    if (side * sideY > kLargestCachedCopy) {
        return false;
    }
    auto it = copies_.find(key);
    if (it == copies_.end()) {
        // A copy is kept from its second sight on: making one costs about twice a direct copy,
        // so those seen once (a rider in mid-turn) are drawn directly and never pay for it.
        const std::size_t hash = CopyKeyHash{}(key);
        if (seenOnce_.insert(hash).second) {
            // The hash just inserted is forgotten with the rest, so this picture too needs another
            // first sight. That only delays its copy and keeps the set bounded.
            if (seenOnce_.size() > kLargestSeenOnce) {
                seenOnce_.clear();
            }
            return false;
        }
        // Taken out before the copy exists, so if making it fails below, the picture must be seen
        // once more before another try.
        seenOnce_.erase(hash);
        // The least recently drawn copies go to make room; one of the same size lends its
        // picture to the new copy.
        const std::size_t need = static_cast<std::size_t>(side) * static_cast<std::size_t>(sideY);
        SDL_Texture* made = nullptr;
        // The back of the list is the copy drawn longest ago. The loop also ends when the list is
        // empty, so the new copy is made even if it is larger than what was freed.
        while (!copyOrder_.empty() && copyPixels_ + need > kCopyCachePixels) {
            const auto oldest = copies_.find(copyOrder_.back());
            copyOrder_.pop_back();
            copyPixels_ -= static_cast<std::size_t>(oldest->second.side) *
                           static_cast<std::size_t>(oldest->second.sideY);
            // Only the first match is taken over; later ones are destroyed. The lender's pixels
            // have already been subtracted, so adding `need` further down keeps the total right
            // whether the texture is new or reused.
            if (made == nullptr && oldest->second.side == side && oldest->second.sideY == sideY) {
                made = oldest->second.texture;
            } else {
                SDL_DestroyTexture(oldest->second.texture);
            }
            copies_.erase(oldest);
        }
        if (made == nullptr) {
            made = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                     side, sideY);
        }
        if (made == nullptr) {
            return false;
        }
        // The offsets centre the picture in its square: 30 x 40 in 54 x 54 sits at 12, 7. They are
        // subtracted again when the copy is placed on the screen.
        CachedCopy copy{made, (side - width) / 2, (sideY - height) / 2, side, sideY, {}};
        // The copy itself, without blending or tint: those come when it is drawn.
        Uint8 r = 0;
        Uint8 g = 0;
        Uint8 b = 0;
        Uint8 a = 0;
        SDL_BlendMode drawBlend = SDL_BLENDMODE_NONE;
        // Copies are made in the middle of a frame, so the draw colour, blend mode and target in
        // use are saved here and put back once the copy is drawn.
        SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
        SDL_GetRenderDrawBlendMode(renderer_, &drawBlend);
        SDL_Texture* target = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, made);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        // A texture taken over from an evicted copy still holds the old picture, and the corners
        // around a turned one must be clear.
        SDL_RenderClear(renderer_);
        // Without blending, colour and alpha are stored as they are. Blending half-clear white
        // onto the clear target would store its colour at half strength, and the blend on the
        // screen would then halve it again and darken the edges.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        // An unbaked copy must be made at full white, because `drawSprite` has already set this
        // draw's colour on the texture and it would otherwise stick to the copy.
        SDL_SetTextureColorMod(texture, bakeTint ? tint[0] : 255, bakeTint ? tint[1] : 255,
                               bakeTint ? tint[2] : 255);
        SDL_SetTextureAlphaMod(texture, bakeTint ? tint[3] : 255);
        const SDL_FRect at{static_cast<float>(copy.offsetX), static_cast<float>(copy.offsetY),
                           static_cast<float>(width), static_cast<float>(height)};
        if (turned) {
            // Turns by the rounded degrees of the key, not by the exact angle, so the copy suits
            // every angle that leads to that key.
            SDL_RenderCopyExF(renderer_, texture, &src, &at, static_cast<double>(key.degrees),
                              nullptr, static_cast<SDL_RendererFlip>(flip));
        } else {
            SDL_RenderCopyF(renderer_, texture, &src, &at);
        }
        SDL_SetRenderTarget(renderer_, target);
        SDL_SetRenderDrawBlendMode(renderer_, drawBlend);
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
        copyOrder_.push_front(key);
        // The list entry comes first because the map stores `copy` by value: its iterator has to
        // be set before the insertion.
        copy.place = copyOrder_.begin();
        it = copies_.emplace(key, copy).first;
        copyPixels_ += need;
        ++copyMisses_;
    } else {
        ++copyHits_;
        // Splicing moves the list node itself, so the iterator kept in the copy stays valid while
        // the copy becomes the most recently drawn.
        copyOrder_.splice(copyOrder_.begin(), copyOrder_, it->second.place);
    }
    const CachedCopy& copy = it->second;
    // A baked copy already holds its tint, so it is drawn at full white or the tint would count
    // twice. An unbaked one takes the tint now, which lets one copy serve all colours.
    if (bakeTint) {
        SDL_SetTextureColorMod(copy.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(copy.texture, 255);
    } else {
        SDL_SetTextureColorMod(copy.texture, channel(color.r), channel(color.g), channel(color.b));
        SDL_SetTextureAlphaMod(copy.texture, channel(color.a));
    }
    SDL_SetTextureBlendMode(copy.texture, static_cast<SDL_BlendMode>(blendMode));
    // The position is cut to whole pixels before the margin is taken off: x = 100.7 with an offset
    // of 12 puts the square at 88 and the picture itself at 100.
    const SDL_Rect to{static_cast<int>(dst.x) - copy.offsetX,
                      static_cast<int>(dst.y) - copy.offsetY, copy.side, copy.sideY};
    SDL_RenderCopy(renderer_, copy.texture, nullptr, &to);
    return true;
}

// Gives the device's copy of a texture, uploading it when it is new or its version has moved on,
// or null when there is nothing to draw. The pointer leads into `textures_`, where entries may be
// erased at the end of a frame, so it must not be kept beyond the current draw.
const SdlRenderer::DeviceTexture*
SdlRenderer::deviceTexture(const std::shared_ptr<Texture>& texture)
{
    // A single lookup both finds and makes the entry; `made` tells a picture not met before from
    // one whose version may be out of date.
    auto [it, made] = textures_.try_emplace(texture->id());
    DeviceTexture& dev = it->second;
    if (!made && dev.version == texture->version()) {
        return &dev;
    }
    const int w = texture->width();
    const int h = texture->height();
    if (!texture->devicePicture().empty()) {
        // A picture the device loads itself (bytes in the screen's RGBA order): it never
        // passes through the game's memory, and it never changes.
        dev.source = texture;
        dev.version = texture->version();
        dev.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888,
                                        SDL_TEXTUREACCESS_STATIC, std::max(1, w), std::max(1, h));
        if (dev.texture == nullptr || !loadDevicePicture(dev.texture, texture->devicePicture())) {
            SDL_DestroyTexture(dev.texture);
            // An entry left behind would pass the version check above and be returned without a
            // texture; erasing it makes the next draw try the load again.
            textures_.erase(it);
            return nullptr;
        }
        SDL_SetTextureBlendMode(dev.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(dev.texture, SDL_ScaleModeLinear);
        return &dev;
    }
    const auto row = static_cast<std::size_t>(w) * 4u;
    const std::uint8_t* src = texture->uploadedPixels();
    if (src == nullptr) {
        // A device-only picture whose copy another display took: nothing to draw it from.
        if (made) {
            textures_.erase(it);
            return nullptr;
        }
        // An earlier upload is still on the device, so that one is drawn. Its version is left as
        // it was, so the next draw asks for the pixels again.
        return &dev;
    }
    if (!made && !dev.streaming) {
        // A picture uploaded again is one the game paints: from now on it streams.
        SDL_DestroyTexture(dev.texture);
        // The null makes the creation below run once more, this time with streaming access, which
        // SDL requires for locking a texture.
        dev.texture = nullptr;
        dev.streaming = true;
    }
    if (dev.texture == nullptr) {
        // Held weakly: this lets `dropUnusedTextures` see that the game has let go of the picture
        // without keeping it alive from here.
        dev.source = texture;
        dev.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        dev.streaming ? SDL_TEXTUREACCESS_STREAMING
                                                      : SDL_TEXTUREACCESS_STATIC,
                                        std::max(1, w), std::max(1, h));
        if (dev.texture == nullptr) {
            textures_.erase(it);
            return nullptr;
        }
        SDL_SetTextureBlendMode(dev.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(dev.texture, SDL_ScaleModeLinear);
    }
    dev.version = texture->version();
    // Device textures use the screen's own pixel layout, so the software renderer copies rows
    // instead of converting every pixel; the CPU copy counts rows from the bottom (as the world
    // does), the device from the top. Opaque pictures are noted on the way.
    bool opaque = true;
    // `firstRow` counts from the top, as the device does: in a picture 1280 high, device row 0
    // reads stored row 1279. Output advances by `pitch` because a locked texture's rows may be
    // longer than the picture is wide.
    const auto copyRows = [&](void* pixels, int pitch, int firstRow, int rows) {
        auto* dst = static_cast<std::uint8_t*>(pixels);
        for (int y = 0; y < rows; ++y) {
            const std::uint8_t* in = src + static_cast<std::size_t>(h - 1 - firstRow - y) * row;
            auto* out =
                reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * pitch);
            for (int x = 0; x < w; ++x, in += 4) {
                // Turns the bytes R, G, B, A into one ARGB word: 0x11, 0x22, 0x33, 0x44 becomes
                // 0x44112233.
                out[x] = static_cast<std::uint32_t>(in[3]) << 24 |
                         static_cast<std::uint32_t>(in[0]) << 16 |
                         static_cast<std::uint32_t>(in[1]) << 8 | in[2];
                // One pixel below full alpha is enough to make the whole picture count as not
                // opaque. The flag lies outside the lambda so that it adds up over all bands.
                opaque = opaque && in[3] == 255;
            }
        }
    };
    if (dev.streaming) {
        void* pixels = nullptr;
        int pitch = 0;
        // The whole picture is locked and rewritten because SDL gives locked memory for writing
        // only: it need not hold the old pixels, so no row may be skipped.
        if (SDL_LockTexture(dev.texture, nullptr, &pixels, &pitch) == 0) {
            copyRows(pixels, pitch, 0, h);
            SDL_UnlockTexture(dev.texture);
        }
        dev.opaque = opaque;
    } else {
        // A band of rows at a time: a page of art is never held a third time while it goes
        // to the device.
        const int band =
            std::max(1, std::min(h, static_cast<int>(kUploadBandPixels /
                                                     static_cast<std::size_t>(std::max(1, w)))));
        // A picture 2048 wide goes in bands of 65536 / 2048 = 32 rows. One of 720 x 1280 goes in
        // 14 bands of 91 rows and a last one of 6. A picture wider than 65536 pixels still gets
        // one row at a time.
        flipBuffer_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(band));
        for (int y = 0; y < h; y += band) {
            const int rows = std::min(band, h - y);
            copyRows(flipBuffer_.data(), static_cast<int>(row), y, rows);
            const SDL_Rect rect{0, y, w, rows};
            SDL_UpdateTexture(dev.texture, &rect, flipBuffer_.data(), static_cast<int>(row));
        }
        dev.opaque = opaque;
        if (texture->deviceOnly()) {
            // The device holds the picture now; the game never paints or reads it.
            texture->releaseMasterCopy();
            // Only noted here: `draw` returns the freed memory once at the end of the frame,
            // however many pictures were released in it.
            releasedSinceTrim_ = true;
        }
    }
    return &dev;
}

// Called once for each child of the scene's root. The lists grow across these calls, so the
// sequence numbers run on through the whole scene; `draw` must clear the lists first.
void SdlRenderer::collect(const Object& object)
{
    // Gathers this frame's parts, in scene order, for one sort.
    struct Gather {
        SdlRenderer& r;
        void sprite(const SpriteRenderer& sr)
        {
            const bool masked = sr.maskInteraction() == MaskInteraction::VisibleOutsideMask;
            r.items_.push_back({&sr, nullptr, nullptr, sr.drawOrder(), masked,
                                static_cast<std::uint32_t>(r.items_.size())});
        }
        void particles(const ParticleSystem& ps)
        {
            const bool masked =
                ps.renderer().maskInteraction == MaskInteraction::VisibleOutsideMask;
            r.items_.push_back({nullptr, &ps, nullptr, ps.renderer().drawOrder, masked,
                                static_cast<std::uint32_t>(r.items_.size())});
        }
        // Masks stay out of the sorted list: they are drawn only by `drawCovers`, on top of a
        // picture that has to be hidden.
        void mask(const SpriteMask& m) { r.covers_.push_back({nullptr, nullptr, &m, 0, false, 0}); }
        void camera(const Camera& cam) { r.cameras_.push_back(&cam); }
        void canvas(const Canvas& canvas) { r.canvases_.push_back(&canvas); }
    };
    Gather gather{*this};
    walkDrawnWorld(object, gather);
}

// Draws the scene into the renderer's current target and leaves presenting it to the caller. The
// scene must not change until this returns, as the gathered lists point into it.
void SdlRenderer::draw(const Scene& scene)
{
    ++frame_;
    // The lists still hold the last frame's pointers, whose objects may be gone by now.
    items_.clear();
    covers_.clear();
    cameras_.clear();
    canvases_.clear();
    // Drawing reads the scene without changing it; the root is only reachable through the
    // non-const accessor.
    for (const auto& child : const_cast<Scene&>(scene).root().children()) {
        collect(*child);
    }
    // One sort a frame: drawing order, then hidden-under-mask pictures before the others of the
    // same order (a rider on the bridge lies over one under it), then scene order.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) {
            return a.order < b.order;
        }
        if (a.masked != b.masked) {
            return a.masked;
        }
        // std::sort does not keep equal elements in order, so without this last key, parts of the
        // same order could swap places from frame to frame and flicker.
        return a.sequence < b.sequence;
    });
    // The camera with the lowest depth draws first, so a deeper-numbered one lies over it where
    // their viewports meet. Canvases follow the same rule by sorting order.
    insertionSort(cameras_,
                  [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    insertionSort(canvases_, [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });

    SDL_RenderSetClipRect(renderer_, nullptr);
    // The main camera fills the whole screen with its colour: clear straight to it.
    const bool firstFillsScreen = !cameras_.empty() &&
                                  cameras_.front()->clear() == Camera::Clear::SolidColor &&
                                  cameras_.front()->viewport() == ViewportRect{};
    // With no camera, or a first one that covers only part of the screen or does not clear, the
    // frame starts from opaque black.
    const Color background = firstFillsScreen ? cameras_.front()->clearColor() : Color{0, 0, 0, 1};
    SDL_SetRenderDrawColor(renderer_, channel(background.r), channel(background.g),
                           channel(background.b), 255);
    SDL_RenderClear(renderer_);
    for (std::size_t i = 0; i < cameras_.size(); ++i) {
        // Only the first camera can skip its own clear, as the frame was just filled with its
        // colour; later ones must still clear the part they cover.
        drawCamera(*cameras_[i], i == 0 && firstFillsScreen);
    }
    // The last camera left its clip and viewport behind. `drawSprite` skips what lies outside the
    // viewport, so without this reset the interface would be cut down to that camera's part of the
    // screen.
    SDL_RenderSetClipRect(renderer_, nullptr);
    viewportX_ = 0;
    viewportY_ = 0;
    viewportW_ = kScreenWidth;
    viewportH_ = kScreenHeight;
    float sx = 1.0f;
    float sy = 1.0f;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // The smaller of the two scales is used. Letters are rasterised at device size and divided
    // back when placed: at a scale of 1.5, a 32-unit font is made 48 pixels high. The limits keep
    // an extreme window from asking for tiny or huge letters.
    textScale_ = std::clamp(std::min(sx, sy), 0.25f, 4.0f);
    for (const Canvas* canvas : canvases_) {
        drawCanvas(*canvas);
    }
    text_->endFrame();
    dropUnusedTextures();
#ifdef __GLIBC__
    if (releasedSinceTrim_) {
        // The freed copies are many large blocks: hand them back instead of keeping them.
        malloc_trim(0);
        // Cleared so that frames without a release do not pay for a trim.
        releasedSinceTrim_ = false;
    }
#endif
}

// Sets the view fields that `toScreen` and the culling read, then draws the whole sorted list.
// `cleared` says that the background already has this camera's colour.
void SdlRenderer::drawCamera(const Camera& camera, bool cleared)
{
    const ViewportRect vp = camera.viewport();
    viewportX_ = static_cast<int>(std::lround(vp.x * kScreenWidth));
    // Viewports count from the bottom of the screen and SDL from the top: y = 0 with a height of
    // 0.25 begins at 0.75 x 1280 = 960 and is 320 high.
    viewportY_ = static_cast<int>(std::lround((1.0f - vp.y - vp.h) * kScreenHeight));
    viewportW_ = static_cast<int>(std::lround(vp.w * kScreenWidth));
    viewportH_ = static_cast<int>(std::lround(vp.h * kScreenHeight));
    // A view without area shows nothing, and a half height of zero would divide by zero just
    // below.
    if (viewportW_ <= 0 || viewportH_ <= 0 || camera.halfHeight() <= 0.0f) {
        return;
    }
    viewCentre_ = camera.object().position().xy();
    // The viewport's height shows twice the camera's half height: 1280 pixels over 2 x 6.4 units
    // is 100 pixels a unit. The width shown follows from the same scale, so pictures are not
    // stretched.
    pixelsPerUnit_ = static_cast<float>(viewportH_) / (2.0f * camera.halfHeight());

    const SDL_Rect clip{viewportX_, viewportY_, viewportW_, viewportH_};
    SDL_RenderSetClipRect(renderer_, &clip);
    // The clear is a filled rectangle because SDL_RenderClear ignores the clip and would wipe what
    // earlier cameras drew.
    if (camera.clear() == Camera::Clear::SolidColor && !cleared) {
        const Color c = camera.clearColor();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), 255);
        SDL_RenderFillRect(renderer_, &clip);
    }
    for (const Item& item : items_) {
        drawItem(item);
    }
}

// The world's y grows upwards and the screen's downwards, hence the minus. With the full screen, a
// centre of 0, 0 and 100 pixels a unit, the world point 1, 2 lands at 460, 440.
Vec2 SdlRenderer::toScreen(Vec2 world) const
{
    return {static_cast<float>(viewportX_) + static_cast<float>(viewportW_) * 0.5f +
                (world.x - viewCentre_.x) * pixelsPerUnit_,
            static_cast<float>(viewportY_) + static_cast<float>(viewportH_) * 0.5f -
                (world.y - viewCentre_.y) * pixelsPerUnit_};
}

// `centre` and `size` are in screen units and `degrees` turns counter-clockwise. Returns whether
// anything was drawn; `bounds` is written only then, with a box that holds the picture at any
// turn. `speck` asks the copy cache to bake the tint into the kept copy.
bool SdlRenderer::drawSprite(const Sprite& sprite, Color color, Vec2 centre, Vec2 size,
                             float degrees, bool mirrorX, bool mirrorY, SDL_Rect* bounds,
                             bool speck)
{
    const float w = size.x;
    const float h = size.y;
    if (w <= 0.0f || h <= 0.0f || color.a <= 0.0f) {
        return false;
    }
    // Skip what lies wholly outside the view (the finish camera sees a small part of the track).
    const float reach = 0.5f * std::sqrt(w * w + h * h);
    // Tests a circle around the centre, so the turn does not matter: a 30 x 40 picture reaches 25
    // in each direction. A few pictures just outside may pass, but none that shows is skipped.
    if (centre.x + reach < static_cast<float>(viewportX_) ||
        centre.x - reach > static_cast<float>(viewportX_ + viewportW_) ||
        centre.y + reach < static_cast<float>(viewportY_) ||
        centre.y - reach > static_cast<float>(viewportY_ + viewportH_)) {
        return false;
    }
    // Asked for only after the culling, so a picture that has not come into view is not uploaded.
    const DeviceTexture* dev = deviceTexture(sprite.sharedTexture());
    if (dev == nullptr) {
        return false;
    }
    SDL_Texture* texture = dev->texture;
    const PixelRect r = sprite.rect();
    // The sprite's rectangle counts from the bottom of its texture and SDL's from the top: y = 100
    // and height 200 in a texture 1024 high starts at 724.
    const SDL_Rect src{r.x, sprite.texture().height() - r.y - r.h, r.w, r.h};
    const SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    SDL_SetTextureColorMod(texture, channel(color.r), channel(color.g), channel(color.b));
    SDL_SetTextureAlphaMod(texture, channel(color.a));

    const float angle = wrapDegrees(degrees);
    // Blending costs the software renderer several times a plain copy; an opaque picture
    // drawn upright at full alpha looks the same without it. A turned one keeps blending: the
    // software renderer's turned copy has transparent corners.
    const SDL_BlendMode blend =
        dev->opaque && color.a >= 1.0f && angle == 0.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    const int flip = (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
    // The version is part of the key, so a repainted picture never meets a copy of its old state.
    // Copies of the old version are no longer drawn, sink to the end of the order and are evicted
    // there.
    if (copyCache_ && drawCachedCopy(texture, sprite.texture().id(), dev->version, src, dst, angle,
                                     flip, blend, color, speck)) {
        if (bounds != nullptr) {
            // One pixel is added on each side for rounding: a centre at 100 with a reach of 25
            // gives a box from 74 that is 52 wide.
            const int side = static_cast<int>(std::ceil(reach * 2.0f)) + 2;
            *bounds = {static_cast<int>(std::floor(centre.x - reach)) - 1,
                       static_cast<int>(std::floor(centre.y - reach)) - 1, side, side};
        }
        return true;
    }
    SDL_SetTextureBlendMode(texture, blend);
    if (angle == 0.0f && !mirrorX && !mirrorY) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    } else {
        // SDL turns clockwise; the world turns counter-clockwise.
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, -static_cast<double>(angle), nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    }
    if (bounds != nullptr) {
        const int side = static_cast<int>(std::ceil(reach * 2.0f)) + 2;
        *bounds = {static_cast<int>(std::floor(centre.x - reach)) - 1,
                   static_cast<int>(std::floor(centre.y - reach)) - 1, side, side};
    }
    return true;
}

// Only the size of the scale goes into the picture's size; its sign becomes a mirror. A flip on a
// negative scale cancels out, hence the comparison instead of an "or".
bool SdlRenderer::drawWorldSprite(const Sprite& sprite, Color color, Vec2 worldPos, float degrees,
                                  Vec2 scale, bool flipX, bool flipY, SDL_Rect* bounds)
{
    const Vec2 size = sprite.size();
    return drawSprite(sprite, color, toScreen(worldPos),
                      {size.x * std::fabs(scale.x) * pixelsPerUnit_,
                       size.y * std::fabs(scale.y) * pixelsPerUnit_},
                      degrees, flipX != (scale.x < 0.0f), flipY != (scale.y < 0.0f), bounds);
}

void SdlRenderer::drawItem(const Item& item)
{
    SDL_Rect bounds{0, 0, 0, 0};
    // The box is asked for only when it will be used: the part hides under masks and the scene has
    // at least one.
    SDL_Rect* wantBounds = item.masked && !covers_.empty() ? &bounds : nullptr;
    if (item.sprite != nullptr) {
        const SpriteRenderer& sr = *item.sprite;
        const Object& obj = sr.object();
        const Vec3 scale = obj.lossyScale();
        if (drawWorldSprite(*sr.sprite(), sr.color(), obj.position().xy(), obj.rotation(),
                            {scale.x, scale.y}, sr.flipX(), sr.flipY(), wantBounds) &&
            wantBounds != nullptr) {
            drawCovers(bounds);
        }
        return;
    }
    drawParticles(*item.particles, wantBounds);
    // `drawParticles` returns nothing, so a box still at width 0 is the sign that no speck was in
    // view.
    if (wantBounds != nullptr && bounds.w > 0) {
        drawCovers(bounds);
    }
}

// Systems whose specks never turn draw each one at once through `drawSprite`; the others collect
// quads and draw them in one call at the end. `bounds` receives the box around the specks in view
// and stays untouched when there are none.
void SdlRenderer::drawParticles(const ParticleSystem& ps, SDL_Rect* bounds)
{
    const Sprite& material = *ps.renderer().material;
    const Vec2 materialSize = material.size();
    // The aspect below divides by this width.
    if (materialSize.x <= 0.0f) {
        return;
    }
    const DeviceTexture* dev = deviceTexture(material.sharedTexture());
    if (dev == nullptr) {
        return;
    }
    SDL_Texture* texture = dev->texture;
    // Turning specks go as one batch of quads for the whole system: a dust trail is hundreds
    // of them, and a turned copy each would cost far more than the specks themselves.
    const float aspect = materialSize.y / materialSize.x;
    const PixelRect r = material.rect();
    const float texW = static_cast<float>(material.texture().width());
    const float texH = static_cast<float>(material.texture().height());
    const float u0 = static_cast<float>(r.x) / texW;
    const float u1 = static_cast<float>(r.x + r.w) / texW;
    // Texture coordinates run from the top, the sprite's rectangle from the bottom: y = 128 and
    // height 64 in a texture 512 high give 0.625 for the upper edge and 0.75 for the lower.
    const float v0 = (texH - static_cast<float>(r.y + r.h)) / texH;
    const float v1 = (texH - static_cast<float>(r.y)) / texH;
    // Corners go round from the upper left with y upwards, and `uv` lists the picture's corners in
    // the same order; changing one without the other twists the picture.
    const Vec2 corners[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    const SDL_FPoint uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const float left = static_cast<float>(viewportX_);
    const float top = static_cast<float>(viewportY_);
    const float right = left + static_cast<float>(viewportW_);
    const float bottom = top + static_cast<float>(viewportH_);
    // The box starts inside out, from the right edge to the left, so the first speck in view sets
    // all four sides and `maxX > minX` fails when there was none.
    float minX = right;
    float minY = bottom;
    float maxX = left;
    float maxY = top;
    vertices_.clear();
    indices_.clear();
    const ParticleSystem::Main& settings = ps.main();
    // Both ranges have to be the constant 0: a speck that starts upright but spins needs the
    // quads, and so does one that starts turned and stays so.
    const bool upright = settings.startRotation == FloatRange::constant(0.0f) &&
                         settings.rotationSpeed == FloatRange::constant(0.0f);
    for (const ParticleSystem::Particle& p : ps.particles()) {
        const float w = ps.currentSize(p) * pixelsPerUnit_;
        const Color c = ps.currentColor(p);
        if (w <= 0.0f || c.a <= 0.0f) {
            continue;
        }
        const float h = w * aspect;
        const Vec2 centre = toScreen(ps.worldPosition(p));
        const float reach = 0.5f * std::sqrt(w * w + h * h);
        if (centre.x + reach < left || centre.x - reach > right || centre.y + reach < top ||
            centre.y - reach > bottom) {
            continue;
        }
        minX = std::min(minX, centre.x - reach);
        minY = std::min(minY, centre.y - reach);
        maxX = std::max(maxX, centre.x + reach);
        maxY = std::max(maxY, centre.y + reach);
        if (upright) {
            // Specks that never turn are plain scaled copies, which the software renderer
            // draws faster (and smoother) than triangles.
            drawSprite(material, c, centre, {w, h}, 0.0f, false, false, nullptr, true);
            continue;
        }
        // The colour goes with the corners, which is how one call can draw specks of different
        // shades.
        const SDL_Color colour{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
        const int base = static_cast<int>(vertices_.size());
        for (int i = 0; i < 4; ++i) {
            const Vec2 turned = rotated({corners[i].x * w, corners[i].y * h}, p.rotation);
            vertices_.push_back({{centre.x + turned.x, centre.y - turned.y}, colour, uv[i]});
        }
        // Two triangles share the diagonal from corner 0 to corner 2. The third speck starts at
        // vertex 8 and adds 8, 9, 10, 8, 10, 11.
        for (int i : {0, 1, 2, 0, 2, 3}) {
            indices_.push_back(base + i);
        }
    }
    if (!vertices_.empty()) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    if (bounds != nullptr && maxX > minX) {
        *bounds = {static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
                   static_cast<int>(std::ceil(maxX - minX)) + 2,
                   static_cast<int>(std::ceil(maxY - minY)) + 2};
    }
}

// Hides a picture just drawn by drawing the masks' sprites again over its box. It has to run right
// after that picture and before the next item, so that whatever sorts later still lies on top.
void SdlRenderer::drawCovers(const SDL_Rect& area)
{
    const SDL_Rect view{viewportX_, viewportY_, viewportW_, viewportH_};
    SDL_Rect clip{};
    // The clip is replaced below, so the box is first cut to the camera's viewport; otherwise a
    // cover could spill into a neighbouring view.
    if (!SDL_IntersectRect(&area, &view, &clip)) {
        return;
    }
    bool clipped = false;
    for (const Item& cover : covers_) {
        const SpriteMask& mask = *cover.mask;
        const Object& obj = mask.object();
        const Vec3 scale = obj.lossyScale();
        const Vec2 size = mask.sprite()->size();
        const float w = size.x * std::fabs(scale.x) * pixelsPerUnit_;
        const float h = size.y * std::fabs(scale.y) * pixelsPerUnit_;
        const float reach = 0.5f * std::sqrt(w * w + h * h);
        const Vec2 c = toScreen(obj.position().xy());
        const int side = static_cast<int>(reach * 2.0f) + 4;
        const SDL_Rect coverBox{static_cast<int>(c.x - reach) - 2,
                                static_cast<int>(c.y - reach) - 2, side, side};
        SDL_Rect overlap{};
        // Masks that do not touch the hidden picture cost no drawing and leave the clip alone.
        if (!SDL_IntersectRect(&clip, &coverBox, &overlap)) {
            continue;
        }
        // Only the hidden picture's own box is covered again, so what lies over the deck
        // elsewhere (a rider on the bridge) stays untouched.
        SDL_RenderSetClipRect(renderer_, &overlap);
        clipped = true;
        drawWorldSprite(*mask.sprite(), mask.color(), obj.position().xy(), obj.rotation(),
                        {scale.x, scale.y}, false, false, nullptr);
    }
    if (clipped) {
        // Gives the camera its clip back; the next item would otherwise show only inside the last
        // overlap.
        SDL_RenderSetClipRect(renderer_, &view);
    }
}

// The canvas's own position becomes the origin, so its contents are placed relative to it wherever
// it stands in the scene. Held looks of an earlier canvas must not carry over, hence the clear.
void SdlRenderer::drawCanvas(const Canvas& canvas)
{
    pressed_.clear();
    const Object& root = canvas.object();
    drawInterface(root, root.position().xy());
}

void SdlRenderer::drawInterface(const Object& object, Vec2 canvasOrigin)
{
    // Uses `pressed_` as a stack: `enter` reports its height and `leave` cuts it back to that
    // height, dropping the looks pushed in between, while those of outer objects stay in force.
    struct Paint {
        SdlRenderer& r;
        Vec2 origin;
        std::size_t enter(const Object&) const { return r.pressed_.size(); }
        void held(const Selectable& sel)
        {
            r.pressed_.push_back({sel.targetImage(), sel.lookScale(), sel.lookTint()});
        }
        void image(const Image& image) { r.drawImage(image, origin); }
        void text(const Text& text) { r.drawText(text, origin); }
        // A held look reaches only the images on its own object and below.
        void leave(std::size_t pressedBefore) { r.pressed_.resize(pressedBefore); }
    };
    Paint paint{*this, canvasOrigin};
    walkDrawnInterface(object, paint);
}

// Applies each held look that names this very image. Two of them multiply, so 0.9 twice draws it
// at 0.81 of its size.
void SdlRenderer::drawImage(const Image& image, Vec2 canvasOrigin)
{
    Color color = image.color();
    float look = 1.0f;
    for (const PressedLook& p : pressed_) {
        if (p.image == &image) {
            color = multiply(color, p.tint);
            look *= p.scale;
        }
    }
    if (color.a <= 0.0f) {
        return;
    }
    const Object& obj = image.object();
    const Vec2 at = obj.position().xy() - canvasOrigin;
    const Vec3 scale = obj.lossyScale();
    // The canvas's origin is the middle of the screen and its y grows upwards: an image at 100,
    // 200 is centred on 460, 440. Sizes are already in interface units, so no camera scale is
    // applied.
    const Vec2 centre{kScreenWidth * 0.5f + at.x, kScreenHeight * 0.5f - at.y};
    const Vec2 size{image.size().x * std::fabs(scale.x) * look,
                    image.size().y * std::fabs(scale.y) * look};
    if (image.sprite() != nullptr) {
        drawSprite(*image.sprite(), color, centre, size, obj.rotation(), scale.x < 0.0f,
                   scale.y < 0.0f, nullptr);
    } else {
        drawRect(color, centre, size, obj.rotation());
    }
}

// Stands in for an image without a sprite: the plain colour over the image's box.
void SdlRenderer::drawRect(Color color, Vec2 centre, Vec2 size, float degrees)
{
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return;
    }
    const SDL_Color c{channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    const float angle = wrapDegrees(degrees);
    if (angle == 0.0f) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        const SDL_FRect r{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
        SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    // SDL fills only upright rectangles, so a turned one is made of two triangles around the same
    // centre.
    SDL_Vertex v[4];
    const Vec2 corners[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 local{corners[i].x * size.x, corners[i].y * size.y};
        const Vec2 turned = rotated(local, angle);
        v[i] = {{centre.x + turned.x, centre.y - turned.y}, c, {0.0f, 0.0f}};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
}

// Gives the text and letter height to rasterise. Text with a line break, or without a fit floor,
// keeps its own size.
SdlTextCache::Fitted SdlRenderer::fittedText(const Text& text)
{
    const float fontSize = static_cast<float>(text.fontSize());
    const int pixelHeight = std::max(1, static_cast<int>(std::lround(fontSize * textScale_)));
    if (text.fitFloor() > 0 && text.text().find('\n') == std::string::npos) {
        // A name from outside shrinks, then is cut, to stay inside its box.
        const int floor = std::max(
            1, static_cast<int>(std::lround(static_cast<float>(text.fitFloor()) * textScale_)));
        // The box width is turned into device pixels, because the letters are measured at the size
        // they are rasterised.
        return text_->fit(text.text(), pixelHeight, floor, text.bold(),
                          static_cast<int>(text.size().x * textScale_));
    }
    return {text.text(), pixelHeight};
}

// The width of the widest line in interface units, without outline or shadow. It measures with the
// text scale of the last `draw`, since the letters' size depends on it.
float SdlRenderer::textWidth(const Text& text)
{
    if (text.text().empty() || text.fontSize() <= 0) {
        return 0.0f;
    }
    const SdlTextCache::Fitted fitted = fittedText(text);
    int widest = 0;
    std::size_t begin = 0;
    // The `<=` lets a closing line break count as one more, empty line: for "ab" and a break, the
    // second pass starts at 3, which is also the size. The last pass moves `begin` past the size
    // and ends the loop.
    while (begin <= fitted.text.size()) {
        std::size_t end = fitted.text.find('\n', begin);
        if (end == std::string::npos) {
            end = fitted.text.size();
        }
        const std::string_view line(fitted.text.data() + begin, end - begin);
        widest = std::max(widest, text_->line(line, fitted.pixelHeight, text.bold(), 0).width);
        begin = end + 1;
    }
    return static_cast<float>(widest) / textScale_;
}

// Lays lines out around the text's centre in its own unscaled space, then scales, turns and places
// each one, so a turned block keeps its shape.
void SdlRenderer::drawText(const Text& text, Vec2 canvasOrigin)
{
    const Color color = text.color();
    if (text.text().empty() || color.a <= 0.0f || text.fontSize() <= 0) {
        return;
    }
    const Object& obj = text.object();
    const Vec3 scale = obj.lossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return;
    }
    // Only a text that fits itself to its box is copied to be fitted; every other is drawn
    // as it stands.
    const bool fits = text.fitFloor() > 0;
    const SdlTextCache::Fitted fitted = fits ? fittedText(text) : SdlTextCache::Fitted{};
    const std::string& str = fits ? fitted.text : text.text();
    const int pixelHeight =
        fits ? fitted.pixelHeight
             : std::max(1, static_cast<int>(
                               std::lround(static_cast<float>(text.fontSize()) * textScale_)));
    // A fitted height comes back in device pixels and is turned into units again: 36 pixels at a
    // scale of 1.5 are 24 units. Line spacing then follows the shrunken letters.
    const float fontSize =
        fits ? static_cast<float>(pixelHeight) / textScale_ : static_cast<float>(text.fontSize());
    // A twentieth of the letter height: 40 units at a scale of 1.5 give 3 device pixels, and small
    // text still gets one.
    const int outlinePx =
        text.outline() ? std::max(1, static_cast<int>(std::lround(fontSize / 20.0f * textScale_)))
                       : 0;
    const Vec2 at = obj.position().xy() - canvasOrigin;
    const Vec2 pivot{kScreenWidth * 0.5f + at.x, kScreenHeight * 0.5f - at.y};
    const float degrees = obj.rotation();
    const Vec2 box = text.size();

    const auto lineCount = static_cast<float>(std::count(str.begin(), str.end(), '\n') + 1);
    // Half the block lies above the pivot. Three lines of 40 units start at 60, which puts their
    // centres at 40, 0 and -40.
    const float blockTop = lineCount * fontSize * 0.5f;

    // One pass per layer, back to front: shadow, outline, letters.
    struct Layer {
        Color color;
        Vec2 offset;
        int outline;
    };
    Layer layers[3];
    int layerCount = 0;
    if (text.shadow()) {
        Color c = *text.shadow();
        // The shadow fades with the letters: a shadow of 0.4 under text at half alpha is drawn at
        // 0.2. The outline does the same.
        c.a *= color.a;
        // The shadow is rasterised with the outline's width so that it has the shape of the
        // outlined letters above it.
        layers[layerCount++] = {c, text.shadowOffset(), outlinePx};
    }
    if (text.outline()) {
        Color c = *text.outline();
        c.a *= color.a;
        layers[layerCount++] = {c, {}, outlinePx};
    }
    layers[layerCount++] = {color, {}, 0};

    for (int l = 0; l < layerCount; ++l) {
        const Layer& layer = layers[l];
        std::size_t begin = 0;
        int index = 0;
        while (begin <= str.size()) {
            std::size_t end = str.find('\n', begin);
            if (end == std::string::npos) {
                end = str.size();
            }
            const std::string_view line(str.data() + begin, end - begin);
            const SdlTextCache::Line rendered =
                text_->line(line, pixelHeight, text.bold(), layer.outline);
            // A line that gave no texture is skipped, but `index` still counts it, so the lines
            // below keep their places.
            if (rendered.texture != nullptr) {
                const float w = static_cast<float>(rendered.width) / textScale_;
                const float h = static_cast<float>(rendered.height) / textScale_;
                // The outlined letters are grown by the outline on every side; measure the
                // placement by the plain letters so all layers line up.
                const float plainW = w - 2.0f * static_cast<float>(layer.outline) / textScale_;
                // Centred text keeps 0. In a box 300 wide, a line of 200 aligned left has its
                // centre at -150 + 100 = -50, and at 50 when aligned right.
                float x = 0.0f;
                if (text.alignment() == TextAlign::Left) {
                    x = -box.x * 0.5f + plainW * 0.5f;
                } else if (text.alignment() == TextAlign::Right) {
                    x = box.x * 0.5f - plainW * 0.5f;
                }
                const float y = blockTop - (static_cast<float>(index) + 0.5f) * fontSize;
                // The layer's offset is added before scaling and turning, so the shadow turns with
                // the text instead of always falling the same way on the screen.
                const Vec2 local{(x + layer.offset.x) * scale.x, (y + layer.offset.y) * scale.y};
                const Vec2 turned = rotated(local, degrees);
                const SDL_FRect dst{pivot.x + turned.x - w * std::fabs(scale.x) * 0.5f,
                                    pivot.y - turned.y - h * std::fabs(scale.y) * 0.5f,
                                    w * std::fabs(scale.x), h * std::fabs(scale.y)};
                SDL_SetTextureColorMod(rendered.texture, channel(layer.color.r),
                                       channel(layer.color.g), channel(layer.color.b));
                SDL_SetTextureAlphaMod(rendered.texture, channel(layer.color.a));
                const float angle = wrapDegrees(degrees);
                if (angle == 0.0f) {
                    SDL_RenderCopyF(renderer_, rendered.texture, nullptr, &dst);
                } else {
                    SDL_RenderCopyExF(renderer_, rendered.texture, nullptr, &dst,
                                      -static_cast<double>(angle), nullptr, SDL_FLIP_NONE);
                }
            }
            ++index;
            begin = end + 1;
        }
    }
}

// Frees the device copies of pictures the game has let go of, then the cached copies made from
// them.
void SdlRenderer::dropUnusedTextures()
{
    // Looking through both maps is spread out: once in 120 frames, about every two seconds at 60
    // frames a second.
    if (frame_ % 120 != 0) {
        return;
    }
    // Pictures made at run time and thrown away leave their device copies behind; loaded art
    // lives for the whole run and keeps its copy.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    // Runs after the loop above because it finds orphans by their missing texture id.
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (textures_.count(it->first.texture) == 0) {
            copyPixels_ -= static_cast<std::size_t>(it->second.side) *
                           static_cast<std::size_t>(it->second.sideY);
            SDL_DestroyTexture(it->second.texture);
            // The order list has to lose the key too: the eviction in `drawCachedCopy` looks up
            // the last key and uses the result unchecked, so each key in the list needs its copy
            // in the map.
            copyOrder_.erase(it->second.place);
            it = copies_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace platform
