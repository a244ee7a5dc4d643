#pragma once

#include "engine/physics/Collider2D.hpp"

#include <vector>

namespace platform {

/// A filled polygon given by its outline in the object's local units, in either winding.
/// Convex or not, with any number of corners: it is split into convex pieces as needed, and
/// still counts as one collider for contact and trigger entries. The outline must not cross
/// itself.
class PolygonCollider2D final : public Collider2D {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points);

  private:
    void buildShape(PhysicsBody& body, Vec2 scale) const override;

    std::vector<Vec2> points_;
};

} // namespace platform
