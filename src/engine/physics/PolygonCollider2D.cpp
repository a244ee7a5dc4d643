/*
 * Stores an outline and, in `buildShape`, maps each point through `place` with the given scale
 * before handing the whole outline to the body.
 */
#include "engine/physics/PolygonCollider2D.hpp"

#include "engine/physics/PhysicsBody.hpp"

namespace platform {

void PolygonCollider2D::setPoints(std::vector<Vec2> points)
{
    points_ = std::move(points);
    shapeChanged();
}

void PolygonCollider2D::buildShape(PhysicsBody& body, Vec2 scale) const
{
    std::vector<Vec2> scaled;
    scaled.reserve(points_.size());
    for (const Vec2 p : points_) {
        scaled.push_back(place(p, scale));
    }
    body.addPolygon(*this, scaled);
}

} // namespace platform
