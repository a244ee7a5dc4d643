/*
 * Measures a cut-out of a shared texture in world and interface units, and swaps in another
 * sprite's cut-out while keeping the name; 400 pixels at 200 per unit measure 2 world units or 200
 * interface units.
 */
#include "engine/render/Sprite.hpp"

#include <cassert>

namespace platform {

Sprite::Sprite(std::string name, std::shared_ptr<Texture> texture, PixelRect rect,
               float pixelsPerUnit)
    : name_(std::move(name)), texture_(std::move(texture)), rect_(rect),
      pixelsPerUnit_(pixelsPerUnit)
{
    assert(texture_ != nullptr);
    assert(pixelsPerUnit_ > 0.0f);
}

Vec2 Sprite::size() const
{
    return {static_cast<float>(rect_.w) / pixelsPerUnit_,
            static_cast<float>(rect_.h) / pixelsPerUnit_};
}

Vec2 Sprite::interfaceSize() const
{
    return size() * 100.0f;
}

void Sprite::takePictureOf(const Sprite& other)
{
    // Read before `texture_` is replaced, since the flag lives on the old texture.
    const bool deviceOnly = texture_ != nullptr && texture_->deviceOnly();
    texture_ = other.texture_;
    rect_ = other.rect_;
    pixelsPerUnit_ = other.pixelsPerUnit_;
    if (deviceOnly) {
        texture_->setDeviceOnly(true);
    }
}

} // namespace platform
