#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace platform {
class BoxCollider2D;
class Object;
} // namespace platform

namespace race {

/// One route sensor laid across the road: its trigger box and the two end points at the road's
/// edges, between which the computer riders pick their aim point. Sensors do not move, so the
/// ends are read once at start-up.
/// A name kept from the original design: docs/names.md says what it is.
class RouteSensorManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Reads the world positions of the two end markers and fetches the trigger box.
    void start() override;

    /// World x and y of the left and right ends (as read at start-up).
    platform::Vec2 getLeft() const { return left; }
    platform::Vec2 getRight() const { return right; }
    platform::Vec3 getLeftV3() const { return leftV3; }
    platform::Vec3 getRightV3() const { return rightV3; }
    /// Reads the ends now; the riders call it when they aim at a sensor not yet started.
    void readEnds();
    /// The sensor's own trigger box, fetched at start-up; null before.
    platform::BoxCollider2D* getTriggerArea() const { return bc; }

    // Scene references, wired by the scene builder.
    platform::Object* leftSideObj = nullptr;
    platform::Object* rightSideObj = nullptr;

  private:
    platform::BoxCollider2D* bc = nullptr;
    platform::Vec2 left;
    platform::Vec2 right;
    platform::Vec3 leftV3;
    platform::Vec3 rightV3;
};

} // namespace race
