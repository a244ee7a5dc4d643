/*
 * Detaches a dying control from the interface system and picks its target image.
 */
#include "engine/ui/Selectable.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/UiSystem.hpp"

namespace platform {

Selectable::~Selectable()
{
    // The system's own pointer to this control would otherwise dangle.
    if (capturedBy_ != nullptr) {
        capturedBy_->captured_ = nullptr;
    }
    if (focusedBy_ != nullptr) {
        focusedBy_->focus_ = nullptr;
    }
}

Image* Selectable::targetImage() const
{
    return targetImage_ != nullptr ? targetImage_ : object().get<Image>();
}

} // namespace platform
