#pragma once

#include "engine/ui/Widget.hpp"

namespace platform {

class Sprite;

/// A picture on a canvas, stretched over the widget's rectangle and multiplied by its colour.
/// With no sprite it is a plain rectangle of its colour (the screens' top-ground overlays).
/// A raycast target by default.
class Image : public Widget {
  public:
    Image() : Widget(true) {}

    /// The picture, or nullptr for a plain rectangle; not owned (sheets own their sprites).
    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* sprite) { sprite_ = sprite; }

    /// Multiplies the picture; alpha 0..1 fades it.
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    /// Sets the size to the sprite's own size in interface units (its art pixels); no change
    /// without a sprite.
    void setNativeSize();

  private:
    const Sprite* sprite_ = nullptr;
    Color color_;
};

} // namespace platform
