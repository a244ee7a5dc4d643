/*
 * Reduces the drawn scene to one 64-bit number by feeding the values that shape the picture into a
 * running hash. `frameDigest` sends `HashWorld` down the scene; on reaching a canvas it starts a
 * second walk with `HashInterface`, and both visitors hold a reference to the same `Digest`, so a
 * single sequence of values comes out. Order matters: the same entries visited in another sequence
 * normally give another number. Sprite pointers and texture ids go in too, so digests are
 * comparable only within one run.
 */
#include "engine/render/FrameDigest.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawnWalk.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteMask.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

#include <cstring>
#include <string>

namespace platform {

namespace {

/// 64-bit FNV-1a over the values fed in, in order.
class Digest {
  public:
    void bytes(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < n; ++i) {
            // Xor comes before the multiplication, which is what makes this the 1a variant; the
            // product wraps modulo 2^64, well defined for an unsigned type.
            value_ = (value_ ^ p[i]) * 1099511628211ull;
        }
    }
    void u64(std::uint64_t v) { bytes(&v, sizeof v); }
    void f(float v)
    {
        std::uint32_t bits = 0;
        // Hashes the bit pattern, not the numeric value: 0.0f and -0.0f count as different, which
        // costs at most a needless redraw. The 32 bits are then widened, so a float feeds eight
        // bytes.
        std::memcpy(&bits, &v, sizeof bits);
        u64(bits);
    }
    void v2(Vec2 v)
    {
        f(v.x);
        f(v.y);
    }
    void v3(Vec3 v)
    {
        f(v.x);
        f(v.y);
        f(v.z);
    }
    void color(Color c)
    {
        f(c.r);
        f(c.g);
        f(c.b);
        f(c.a);
    }
    void pointer(const void* p) { u64(reinterpret_cast<std::uintptr_t>(p)); }
    void sprite(const Sprite* s)
    {
        // The pointer alone would miss `takePictureOf`, which swaps the texture under an unchanged
        // sprite; a null sprite adds nothing but its pointer.
        pointer(s);
        if (s != nullptr) {
            // A painted picture (a road) changes under the same sprite.
            u64(s->texture().id());
            // Paint that has not been uploaded leaves the version, and so the digest, unchanged.
            u64(s->texture().version());
        }
    }
    void place(const Object& o)
    {
        v3(o.position());
        f(o.rotation());
        v3(o.lossyScale());
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 14695981039346656037ull;
};

/// Marks between kinds of entries, so different lists never hash alike.
enum Tag : std::uint64_t { kSprite = 1, kParticles, kMask, kCamera, kCanvas, kImage, kText, kHeld };

/// Hashes the interface parts of one canvas, as the renderer's interface walk reaches them.
struct HashInterface {
    Digest& d;
    int enter(const Object&) const { return 0; }
    void held(const Selectable& sel)
    {
        d.u64(kHeld);
        d.pointer(sel.targetImage());
        d.f(sel.lookScale());
        d.color(sel.lookTint());
    }
    void image(const Image& image)
    {
        d.u64(kImage);
        d.sprite(image.sprite());
        d.color(image.color());
        d.v2(image.size());
        d.place(image.object());
    }
    void text(const Text& text)
    {
        d.u64(kText);
        d.bytes(text.text().data(), text.text().size());
        d.u64(text.text().size());
        d.u64(static_cast<std::uint64_t>(text.fontSize()));
        d.color(text.color());
        d.u64(static_cast<std::uint64_t>(text.alignment()));
        d.u64(text.bold() ? 1 : 0);
        // A presence flag goes ahead of the optional colour, so a text without an outline and one
        // with an all-zero outline colour feed different values.
        d.u64(text.outline() ? 1 : 0);
        if (text.outline()) {
            d.color(*text.outline());
        }
        d.u64(text.shadow() ? 1 : 0);
        if (text.shadow()) {
            d.color(*text.shadow());
        }
        d.v2(text.shadowOffset());
        d.v2(text.size());
        d.place(text.object());
    }
    void leave(int) const {}
};

/// Hashes the world parts, as the renderer's collection reaches them.
struct HashWorld {
    Digest& d;
    void sprite(const SpriteRenderer& sr)
    {
        d.u64(kSprite);
        d.sprite(sr.sprite());
        d.color(sr.color());
        // A negative order sign-extends, so -1 becomes 2^64 - 1 and distinct orders stay distinct.
        d.u64(static_cast<std::uint64_t>(sr.drawOrder()));
        d.u64(static_cast<std::uint64_t>(sr.maskInteraction()));
        // Packs both flips into one value from 0 to 3: mirrored both ways gives 1 | 2 = 3.
        d.u64((sr.flipX() ? 1u : 0u) | (sr.flipY() ? 2u : 0u));
        d.place(sr.object());
    }
    void particles(const ParticleSystem& ps)
    {
        d.u64(kParticles);
        d.sprite(ps.renderer().material);
        d.u64(static_cast<std::uint64_t>(ps.renderer().drawOrder));
        d.u64(static_cast<std::uint64_t>(ps.renderer().maskInteraction));
        for (const ParticleSystem::Particle& p : ps.particles()) {
            d.v2(ps.worldPosition(p));
            d.f(ps.currentSize(p));
            d.color(ps.currentColor(p));
            d.f(p.rotation);
        }
    }
    void mask(const SpriteMask& mask)
    {
        d.u64(kMask);
        d.sprite(mask.sprite());
        d.color(mask.color());
        d.place(mask.object());
    }
    void camera(const Camera& cam)
    {
        d.u64(kCamera);
        d.f(cam.depth());
        d.f(cam.halfHeight());
        const ViewportRect vp = cam.viewport();
        d.f(vp.x);
        d.f(vp.y);
        d.f(vp.w);
        d.f(vp.h);
        d.u64(static_cast<std::uint64_t>(cam.clear()));
        d.color(cam.clearColor());
        d.place(cam.object());
    }
    void canvas(const Canvas& canvas)
    {
        d.u64(kCanvas);
        d.u64(static_cast<std::uint64_t>(canvas.sortingOrder()));
        HashInterface ui{d};
        walkDrawnInterface(canvas.object(), ui);
    }
};

} // namespace

std::uint64_t frameDigest(const Scene& scene)
{
    Digest d;
    HashWorld world{d};
    // The walk starts below the root, so the root's own active state is not tested. With nothing
    // visited the result is the hash's starting value.
    for (const auto& child : scene.root().children()) {
        walkDrawnWorld(*child, world);
    }
    return d.value();
}

} // namespace platform
