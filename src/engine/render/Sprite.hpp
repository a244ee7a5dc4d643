#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/Texture.hpp"

#include <memory>
#include <string>

namespace platform {

/// A rectangle of texture pixels; y counts from the texture's bottom row (see Texture).
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const PixelRect&) const = default;
};

/// A named picture: a rectangle of a shared texture, drawn with its pivot at its centre.
///
/// Sizes: `pixelsPerUnit` texture pixels make one world unit, so `size()` is the picture's size
/// in world units. The art is drawn 100 px to a world unit and rasterised at twice its own size
/// (200 texture pixels a unit); a sprite used on an interface canvas measures its own art px in
/// interface units, which is `interfaceSize()` (= world size x 100).
class Sprite {
  public:
    /// `texture` is shared with the other sprites of its sheet; `pixelsPerUnit` > 0.
    Sprite(std::string name, std::shared_ptr<Texture> texture, PixelRect rect, float pixelsPerUnit);

    const std::string& name() const { return name_; }
    /// The texture the picture is cut from; writable, so the game can paint on it (the road).
    Texture& texture() const { return *texture_; }
    const std::shared_ptr<Texture>& sharedTexture() const { return texture_; }
    /// Where the picture lies in its texture, in pixels.
    PixelRect rect() const { return rect_; }
    /// Texture pixels per world unit.
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Size in world units.
    Vec2 size() const;
    /// Size in interface units when shown at its own size on a canvas (art px).
    Vec2 interfaceSize() const;
    /// Shows `other`'s picture from now on (the same art rasterised at another scale): its
    /// texture, place and pixels per unit, so the sizes stay. The pointer to this sprite that
    /// the scene holds stays valid; a device-only texture's new one is device-only too.
    void takePictureOf(const Sprite& other);

  private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    PixelRect rect_;
    float pixelsPerUnit_;
};

} // namespace platform
