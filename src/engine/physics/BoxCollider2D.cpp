/*
 * Turns the stored size into a box on the body and rebuilds it whenever the size changes.
 */
#include "engine/physics/BoxCollider2D.hpp"

#include "engine/physics/PhysicsBody.hpp"

#include <cmath>

namespace platform {

void BoxCollider2D::setSize(Vec2 size)
{
    size_ = size;
    shapeChanged();
}

void BoxCollider2D::buildShape(PhysicsBody& body, Vec2 scale) const
{
    // fabs keeps a mirrored object's extents positive: width 2 at scale -1 gives half width 1.
    body.addBox(*this, place({}, scale),
                {0.5f * std::fabs(size_.x * scale.x), 0.5f * std::fabs(size_.y * scale.y)});
}

} // namespace platform
