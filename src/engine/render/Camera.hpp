#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace platform {

/// A rectangle in normalized screen coordinates: 0..1 across and up, (0, 0) at the bottom-left
/// of the 720 x 1280 screen.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 1.0f;
    float h = 1.0f;
    constexpr bool operator==(const ViewportRect&) const = default;
};

/// An orthographic view of the world, centred on its object's world position (x, y; the
/// object's rotation is not used). Every enabled camera on an active object draws, the lowest
/// `depth` first; the interface canvases are drawn over all of them.
///
/// The main camera sees the whole track: half-height 6.4 at the origin, full screen. The finish
/// camera is a closer view (smaller half-height) drawn later, in a small viewport or full screen.
class Camera : public Component {
  public:
    /// What the camera does to its viewport before drawing the world into it.
    enum class Clear { SolidColor, Nothing };

    /// Half of the visible world height in world units; the width follows the viewport's shape.
    float halfHeight() const { return halfHeight_; }
    void setHalfHeight(float worldUnits) { halfHeight_ = worldUnits; }

    /// Cameras draw in ascending depth: a higher depth lies on top.
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }

    /// Where on the screen the camera draws.
    ViewportRect viewport() const { return viewport_; }
    void setViewport(ViewportRect rect) { viewport_ = rect; }

    Clear clear() const { return clear_; }
    void setClear(Clear clear) { clear_ = clear; }
    /// Colour the viewport is filled with first (Clear::SolidColor).
    Color clearColor() const { return clearColor_; }
    void setClearColor(Color color) { clearColor_ = color; }

  private:
    float halfHeight_ = 6.4f;
    float depth_ = 0.0f;
    ViewportRect viewport_;
    Clear clear_ = Clear::SolidColor;
    Color clearColor_{0.18f, 0.42f, 0.2f, 1.0f};
};

} // namespace platform
