#pragma once

#include "engine/physics/Collider2D.hpp"

namespace platform {

/// A rectangle centred on the object's origin (plus the offset), axis-aligned in its space.
class BoxCollider2D final : public Collider2D {
  public:
    /// Full width and height in the object's local units; 1 × 1 by default.
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

  private:
    void buildShape(PhysicsBody& body, Vec2 scale) const override;

    Vec2 size_{1.0f, 1.0f};
};

} // namespace platform
