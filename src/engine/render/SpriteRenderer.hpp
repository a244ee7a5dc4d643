#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/MaskInteraction.hpp"

namespace platform {

class Sprite;

/// Draws one sprite in the world at its object's position, rotation and scale (pivot at the
/// sprite's centre). Drawn while the component is enabled, its object is active in the
/// hierarchy and it has a sprite. Pictures with a lower drawing order are drawn first (further
/// down); equal orders keep the scene's object order.
class SpriteRenderer : public Component {
  public:
    /// The picture, or nullptr to draw nothing; not owned (sheets own their sprites).
    const Sprite* sprite() const { return sprite_; }
    void setSprite(const Sprite* sprite) { sprite_ = sprite; }

    /// Multiplies the picture's colours; alpha 0..1 fades it.
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }

    /// Drawing order: higher is drawn later, over lower ones.
    int drawOrder() const { return drawOrder_; }
    void setDrawOrder(int order) { drawOrder_ = order; }

    /// Mirrors the picture along its own x axis (left-right) and y axis (up-down).
    bool flipX() const { return flipX_; }
    void setFlipX(bool on) { flipX_ = on; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool on) { flipY_ = on; }

    /// Whether sprite masks hide this picture (a rider under the bridge) or not.
    MaskInteraction maskInteraction() const { return maskInteraction_; }
    void setMaskInteraction(MaskInteraction interaction) { maskInteraction_ = interaction; }

  private:
    const Sprite* sprite_ = nullptr;
    Color color_;
    int drawOrder_ = 0;
    bool flipX_ = false;
    bool flipY_ = false;
    MaskInteraction maskInteraction_ = MaskInteraction::None;
};

} // namespace platform
