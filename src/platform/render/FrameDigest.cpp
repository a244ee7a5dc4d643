#include "platform/render/FrameDigest.hpp"

#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/particles/ParticleSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/Texture.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Text.hpp"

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
            // The unsigned product wraps modulo 2^64, which the hash relies on. Since the xor
            // comes before the multiplication, the order of the bytes affects the result.
            value_ = (value_ ^ p[i]) * 1099511628211ull;
        }
    }
    void u64(std::uint64_t v) { bytes(&v, sizeof v); }
    void f(float v)
    {
        std::uint32_t bits = 0;
        // Hashes the exact bit pattern, with no tolerance: the smallest change in a float counts,
        // and 0.0 and -0.0 differ although they compare equal.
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
        // The address goes in even when null, so having no sprite is also an entry; the texture is
        // read only when there is one.
        pointer(s);
        if (s != nullptr) {
            // A painted picture (a road) changes under the same sprite.
            u64(s->texture().id());
            u64(s->texture().version());
        }
    }
    void place(const Object& o)
    {
        v3(o.position());
        f(o.rotation());
        // Uses the world scale, so a change in a parent's scale shows up in its children's
        // entries.
        v3(o.lossyScale());
    }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t value_ = 14695981039346656037ull;
};

/// Marks between kinds of entries, so different lists never hash alike.
enum Tag : std::uint64_t { kSprite = 1, kParticles, kMask, kCamera, kCanvas, kImage, kText, kHeld };

void interface(const Object& object, Digest& d)
{
    if (!object.activeSelf() || object.destroyed()) {
        return;
    }
    for (const auto& c : object.components()) {
        if (!c->enabled()) {
            continue;
        }
        const Component* comp = c.get();
        if (const auto* sel = dynamic_cast<const Selectable*>(comp)) {
            if (sel->held() && sel->interactable()) {
                d.u64(kHeld);
                d.pointer(sel->targetImage());
                d.f(sel->lookScale());
                d.color(sel->lookTint());
            }
        }
        if (const auto* image = dynamic_cast<const Image*>(comp)) {
            d.u64(kImage);
            d.sprite(image->sprite());
            d.color(image->color());
            d.v2(image->size());
            d.place(object);
        } else if (const auto* text = dynamic_cast<const Text*>(comp)) {
            d.u64(kText);
            d.bytes(text->text().data(), text->text().size());
            d.u64(text->text().size());
            d.u64(static_cast<std::uint64_t>(text->fontSize()));
            d.color(text->color());
            d.u64(static_cast<std::uint64_t>(text->alignment()));
            d.u64(text->bold() ? 1 : 0);
            d.u64(text->outline() ? 1 : 0);
            if (text->outline()) {
                d.color(*text->outline());
            }
            d.u64(text->shadow() ? 1 : 0);
            if (text->shadow()) {
                d.color(*text->shadow());
            }
            d.v2(text->shadowOffset());
            d.v2(text->size());
            d.place(object);
        }
    }
    for (const auto& child : object.children()) {
        interface(*child, d);
    }
}

void world(const Object& object, Digest& d)
{
    if (!object.activeSelf() || object.destroyed()) {
        return;
    }
    for (const auto& c : object.components()) {
        if (!c->enabled()) {
            continue;
        }
        const Component* comp = c.get();
        if (const auto* sr = dynamic_cast<const SpriteRenderer*>(comp)) {
            if (sr->sprite() != nullptr && sr->color().a > 0.0f) {
                d.u64(kSprite);
                d.sprite(sr->sprite());
                d.color(sr->color());
                d.u64(static_cast<std::uint64_t>(sr->drawOrder()));
                d.u64(static_cast<std::uint64_t>(sr->maskInteraction()));
                d.u64((sr->flipX() ? 1u : 0u) | (sr->flipY() ? 2u : 0u));
                d.place(object);
            }
        } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(comp)) {
            if (ps->particleCount() > 0 && ps->renderer().material != nullptr) {
                d.u64(kParticles);
                d.sprite(ps->renderer().material);
                d.u64(static_cast<std::uint64_t>(ps->renderer().drawOrder));
                d.u64(static_cast<std::uint64_t>(ps->renderer().maskInteraction));
                for (const ParticleSystem::Particle& p : ps->particles()) {
                    d.v2(ps->worldPosition(p));
                    d.f(ps->currentSize(p));
                    d.color(ps->currentColor(p));
                    d.f(p.rotation);
                }
            }
        } else if (const auto* mask = dynamic_cast<const SpriteMask*>(comp)) {
            if (mask->sprite() != nullptr) {
                d.u64(kMask);
                d.sprite(mask->sprite());
                d.color(mask->color());
                d.place(object);
            }
        } else if (const auto* cam = dynamic_cast<const Camera*>(comp)) {
            d.u64(kCamera);
            d.f(cam->depth());
            d.f(cam->halfHeight());
            const ViewportRect vp = cam->viewport();
            d.f(vp.x);
            d.f(vp.y);
            d.f(vp.w);
            d.f(vp.h);
            d.u64(static_cast<std::uint64_t>(cam->clear()));
            d.color(cam->clearColor());
            d.place(object);
        } else if (const auto* canvas = dynamic_cast<const Canvas*>(comp)) {
            // Everything below belongs to the interface layer, nested canvases included.
            d.u64(kCanvas);
            d.u64(static_cast<std::uint64_t>(canvas->sortingOrder()));
            interface(object, d);
            return;
        }
    }
    for (const auto& child : object.children()) {
        world(*child, d);
    }
}

} // namespace

std::uint64_t frameDigest(const Scene& scene)
{
    Digest d;
    for (const auto& child : scene.root().children()) {
        world(*child, d);
    }
    return d.value();
}

} // namespace platform
