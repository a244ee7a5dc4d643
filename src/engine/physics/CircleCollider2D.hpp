#pragma once

#include "engine/physics/Collider2D.hpp"

namespace platform {

/// A disc centred on the object's origin (plus the offset). Under a non-uniform scale the
/// radius follows the larger of the two scale factors.
class CircleCollider2D final : public Collider2D {
  public:
    /// Radius in the object's local units; 0.5 by default.
    float radius() const { return radius_; }
    void setRadius(float radius);

  private:
    void buildShape(PhysicsBody& body, Vec2 scale) const override;

    float radius_ = 0.5f;
};

} // namespace platform
