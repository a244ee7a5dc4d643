#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace platform {

class Canvas;

/// A rectangle of interface content on its object, pivot at the object's position. The drawn and
/// hit-tested rectangle is `size()` in the object's local space, so it follows the object's world
/// position, rotation and scale (lossyScale) like a picture does.
class Widget : public Component {
  public:
    /// Width and height in interface units before the object's scale.
    Vec2 size() const { return size_; }
    void setSize(Vec2 interfaceUnits) { size_ = interfaceUnits; }

    /// Whether pointer hits stop at this widget: an Image that is a raycast target blocks the
    /// controls below it (a full-screen overlay during a transition blocks every click).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    /// Whether the point (canvas space: interface units from the canvas centre, y up) lies inside
    /// the rectangle, edges included; `canvas` is the widget's own canvas.
    bool contains(const Canvas& canvas, Vec2 canvasPoint) const;
    /// The centre of the rectangle in canvas space.
    Vec2 canvasCentre(const Canvas& canvas) const;

  protected:
    /// Images and controls are raycast targets by default; texts are not, so labels laid over a
    /// button do not swallow its clicks.
    explicit Widget(bool raycastTarget) : raycastTarget_(raycastTarget) {}

  private:
    Vec2 size_{100.0f, 100.0f};
    bool raycastTarget_;
};

} // namespace platform
