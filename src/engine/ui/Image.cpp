/*
 * Gives an image the size its sprite reports.
 */
#include "engine/ui/Image.hpp"

#include "engine/render/Sprite.hpp"

namespace platform {

void Image::setNativeSize()
{
    if (sprite_ != nullptr) {
        setSize(sprite_->interfaceSize());
    }
}

} // namespace platform
