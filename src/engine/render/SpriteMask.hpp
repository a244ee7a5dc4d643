#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace platform {

class Sprite;

/// Marks a covering picture, such as a bridge deck or a cave roof, at its object's position,
/// rotation and scale. Pictures set to `MaskInteraction::VisibleOutsideMask` (riders on layer 8
/// and their dust) disappear under it: the renderer draws the covering sprite again over each of
/// them where they overlap. Pictures with `MaskInteraction::None` are not affected, and the mask
/// itself draws nothing anywhere else (give the deck its own SpriteRenderer for its normal look).
class SpriteMask : public Component {
  public:
    /// The covering picture; not owned. Nothing is hidden while it is nullptr.
    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* sprite) { sprite_ = sprite; }

    /// Colour the covering picture is drawn with (to match the deck's own renderer).
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

  private:
    const Sprite* sprite_ = nullptr;
    Color color_;
};

} // namespace platform
