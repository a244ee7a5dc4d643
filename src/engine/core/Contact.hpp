#pragma once

#include "engine/core/Math.hpp"

#include <array>

namespace platform {

class Object;

/// What a component learns at the start of a physics contact. Transient: do not store.
struct Contact {
    /// The other object of the contact; valid until the end of the frame.
    Object* other = nullptr;
    /// Velocity of the other body minus that of this body at the contact point, world units/s.
    Vec2 relativeVelocity;
    /// Contact points in world units; `pointCount` of them are valid (0..2).
    std::array<Vec2, 2> points{};
    int pointCount = 0;
    /// Contact normal in world space, pointing from this body towards the other.
    Vec2 normal;
};

} // namespace platform
