#pragma once

#include "engine/physics/ContactQueue.hpp"
#include "engine/physics/PhysicsWorld.hpp"

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

/// What the world keeps behind its public face. Engine-internal: only the physics sources
/// include this.
struct PhysicsWorld::Impl {
    Impl();

    /// The layers each layer meets, as Box2D mask bits (bit n = layer n).
    std::array<std::uint16_t, 16> masks;
    /// Declared before the world so that it outlives it.
    ContactQueue contacts;
    b2World world;
    /// Every body in the world, in no particular order; a body keeps its own index.
    std::vector<PhysicsBody*> bodies;
};

} // namespace platform
