#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <vector>

namespace platform {

/// Marks the root of an interface layer drawn over the world: 720 x 1280 interface units, origin
/// at the centre, y up. The objects below it are positioned in interface units relative to their
/// parent; leave the canvas object itself at the origin with scale 1, so canvas space and the
/// canvas object's world space are the same.
///
/// Order: a canvas with a higher sorting order is drawn later and takes pointer events first;
/// equal orders keep the scene's object order. Within a canvas, objects are drawn in tree order
/// (parents before children, earlier siblings first), so a later sibling lies on top. A canvas
/// below another canvas is not a layer of its own: it belongs to the outer one.
class Canvas : public Component {
  public:
    /// Interface units across and up.
    static constexpr Vec2 size{720.0f, 1280.0f};

    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }

    /// Whether the canvas takes part this frame: enabled and active in the hierarchy.
    bool shown() const;

    /// The canvas that the object belongs to (itself or its nearest ancestor with a Canvas), or
    /// nullptr when it is not interface content.
    static Canvas* of(const Object& object);

    /// The shown canvases bottom-most first (the renderer's drawing order; hit tests run it
    /// backwards). Transient: do not keep it across frames.
    static std::vector<Canvas*> inDrawOrder(const Scene& scene);

  private:
    int sortingOrder_ = 0;
};

} // namespace platform
