#include "engine/ui/Widget.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Canvas.hpp"

#include <cmath>

namespace platform {

bool Widget::contains(const Canvas& canvas, Vec2 canvasPoint) const
{
    const Vec3 scale = object().lossyScale();
    // A widget shrunk to nothing (a pop animation's first frame) has no area; the inverse
    // transform would map every point onto its centre.
    if (scale.x == 0.0f || scale.y == 0.0f) {
        return false;
    }
    const Vec3 world = canvas.object().transformPoint({canvasPoint.x, canvasPoint.y, 0.0f});
    const Vec3 local = object().inverseTransformPoint(world);
    return std::abs(local.x) <= size_.x * 0.5f && std::abs(local.y) <= size_.y * 0.5f;
}

Vec2 Widget::canvasCentre(const Canvas& canvas) const
{
    return canvas.object().inverseTransformPoint(object().position()).xy();
}

} // namespace platform
