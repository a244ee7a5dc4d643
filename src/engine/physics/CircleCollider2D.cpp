/*
 * Turns the stored radius into a disc on the body and rebuilds it whenever the radius changes.
 */
#include "engine/physics/CircleCollider2D.hpp"

#include "engine/physics/PhysicsBody.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void CircleCollider2D::setRadius(float radius)
{
    radius_ = radius;
    shapeChanged();
}

void CircleCollider2D::buildShape(PhysicsBody& body, Vec2 scale) const
{
    // Mirroring drops out through fabs: radius 0.5 under scale (-3, 2) gives 1.5.
    body.addCircle(*this, place({}, scale),
                   radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y)));
}

} // namespace platform
