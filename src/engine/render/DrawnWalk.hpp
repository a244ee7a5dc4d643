#pragma once

#include "engine/core/Object.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteMask.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"

namespace platform {

// The one rule for what the renderer draws. SdlRenderer draws what these walks visit and
// frameDigest() hashes the same visits, so a part drawn differently can never leave the window
// showing a stale picture. Both walks are templates: the renderer runs them every frame, and a
// visit costs a call with no allocation.

/// Whether an object and its children take part in the picture at all.
inline bool drawnObject(const Object& object)
{
    return object.activeSelf() && !object.destroyed();
}

/// Visits the world parts below `object` in scene order, each at most once:
///   visit.sprite(const SpriteRenderer&)   a renderer with a picture that is not see-through
///   visit.particles(const ParticleSystem&) a system with live particles and a material
///   visit.mask(const SpriteMask&)          a mask with a picture
///   visit.camera(const Camera&)
///   visit.canvas(const Canvas&)            the object and everything below it (nested canvases
///                                          included) belong to that canvas's interface; the walk
///                                          does not go further into it
template <class Visitor> void walkDrawnWorld(const Object& object, Visitor& visit)
{
    if (!drawnObject(object)) {
        return;
    }
    for (const auto& c : object.components()) {
        if (!c->enabled()) {
            continue;
        }
        const Component* comp = c.get();
        if (const auto* sr = dynamic_cast<const SpriteRenderer*>(comp)) {
            if (sr->sprite() != nullptr && sr->color().a > 0.0f) {
                visit.sprite(*sr);
            }
        } else if (const auto* ps = dynamic_cast<const ParticleSystem*>(comp)) {
            if (ps->particleCount() > 0 && ps->renderer().material != nullptr) {
                visit.particles(*ps);
            }
        } else if (const auto* mask = dynamic_cast<const SpriteMask*>(comp)) {
            if (mask->sprite() != nullptr) {
                visit.mask(*mask);
            }
        } else if (const auto* cam = dynamic_cast<const Camera*>(comp)) {
            visit.camera(*cam);
        } else if (const auto* canvas = dynamic_cast<const Canvas*>(comp)) {
            visit.canvas(*canvas);
            return;
        }
    }
    for (const auto& child : object.children()) {
        walkDrawnWorld(*child, visit);
    }
}

/// Visits the interface parts of `object` and below, depth first in scene order:
///   auto mark = visit.enter(const Object&)  before anything of a drawn object
///   visit.held(const Selectable&)           each held or focused control on it, before its images
///   and
///                                           texts: a held control changes the look of an image
///                                           that may sit on the same object
///   visit.image(const Image&), visit.text(const Text&)
///   visit.leave(mark)                       after its children: the held looks end here
template <class Visitor> void walkDrawnInterface(const Object& object, Visitor& visit)
{
    if (!drawnObject(object)) {
        return;
    }
    const auto mark = visit.enter(object);
    for (const auto& c : object.components()) {
        const auto* sel = dynamic_cast<const Selectable*>(c.get());
        // The focus of the keyboard or a controller changes the look as a held pointer does.
        if (sel != nullptr && sel->enabled() && sel->interactable() &&
            (sel->held() || sel->focused())) {
            visit.held(*sel);
        }
    }
    for (const auto& c : object.components()) {
        if (!c->enabled()) {
            continue;
        }
        const Component* comp = c.get();
        if (const auto* image = dynamic_cast<const Image*>(comp)) {
            visit.image(*image);
        } else if (const auto* text = dynamic_cast<const Text*>(comp)) {
            visit.text(*text);
        }
    }
    for (const auto& child : object.children()) {
        walkDrawnInterface(*child, visit);
    }
    visit.leave(mark);
}

} // namespace platform
