#pragma once

#include "engine/physics/Collider2D.hpp"

#include <vector>

namespace platform {

/// A thin wall along a chain of points in the object's local units: a track barrier. It
/// stops bodies from both sides, and bodies slide smoothly from one segment to the next; a
/// body scraping along it reports one contact entry, not one per segment. Points closer
/// together than half a pixel are merged.
class EdgeCollider2D final : public Collider2D {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    /// `loop` closes the chain from the last point back to the first.
    void setPoints(std::vector<Vec2> points, bool loop);
    bool loop() const { return loop_; }

  private:
    void buildShape(PhysicsBody& body, Vec2 scale) const override;

    std::vector<Vec2> points_;
    bool loop_ = false;
};

} // namespace platform
