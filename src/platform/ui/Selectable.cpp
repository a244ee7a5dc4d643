#include "platform/ui/Selectable.hpp"

#include "platform/core/Object.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/UiSystem.hpp"

namespace platform {

Selectable::~Selectable()
{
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
