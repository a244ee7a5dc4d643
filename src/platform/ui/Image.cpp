/*
 * Gives a picture widget the interface size its sprite reports.
 */
#include "platform/ui/Image.hpp"

#include "platform/render/Sprite.hpp"

namespace platform {

void Image::setNativeSize()
{
    if (sprite_ != nullptr) {
        setSize(sprite_->interfaceSize());
    }
}

} // namespace platform
