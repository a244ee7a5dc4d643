/*
 * Feeds a chain of local points to the body as a wall, rebuilding it whenever the points change.
 */
#include "engine/physics/EdgeCollider2D.hpp"

#include "engine/physics/PhysicsBody.hpp"

namespace platform {

void EdgeCollider2D::setPoints(std::vector<Vec2> points, bool loop)
{
    points_ = std::move(points);
    loop_ = loop;
    shapeChanged();
}

void EdgeCollider2D::buildShape(PhysicsBody& body, Vec2 scale) const
{
    std::vector<Vec2> scaled;
    scaled.reserve(points_.size());
    for (const Vec2 p : points_) {
        // Each point is scaled here because a Box2D body has no scale.
        scaled.push_back(place(p, scale));
    }
    body.addChain(*this, scaled, loop_);
}

} // namespace platform
