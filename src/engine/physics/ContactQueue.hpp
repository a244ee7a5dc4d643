#pragma once

#include "engine/core/Math.hpp"

#include <box2d/box2d.h>

#include <array>
#include <cstddef>
#include <vector>

namespace platform {

class Collider2D;
class Object;

/// Hears Box2D's contact callbacks during a step, where the world is locked, and keeps what
/// the game must hear until `deliver`, after the step. Engine-internal.
///
/// Box2D reports every touching pair of pieces on its own: each segment of a barrier chain,
/// each convex piece of a polygon, each of a rider's two discs. The queue counts them per pair
/// of bodies (a collider counts with the body it is attached to) and reports a pair only when
/// its first pieces start touching, and again only after every piece has parted. Contacts and
/// trigger entries are counted apart, so a body with both a solid shape and a trigger area
/// still hears of each.
class ContactQueue final : public b2ContactListener {
  public:
    ContactQueue();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// Hands the queued entries to the components of the objects involved, then forgets them.
    void deliver();

  private:
    struct TouchingPair {
        const b2Body* a;
        const b2Body* b;
        bool trigger;
        /// Box2D contacts between the two bodies that touch now.
        int pieces;
    };
    /// One start of touching: `first` and `second` are the two objects (for a trigger entry,
    /// the object that entered and the trigger area's own object).
    struct Entry {
        Object* first;
        Object* second;
        bool trigger;
        /// Velocity of `second` minus that of `first` at the contact, units/s.
        Vec2 relativeVelocity;
        std::array<Vec2, 2> points;
        int pointCount;
        /// From `first` towards `second`.
        Vec2 normal;
    };

    /// Index of the pair in `touching_` (either order), or its size when absent.
    std::size_t find(const b2Body* a, const b2Body* b, bool trigger) const;

    std::vector<TouchingPair> touching_;
    std::vector<Entry> queued_;
};

} // namespace platform
