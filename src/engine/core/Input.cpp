#include "engine/core/Input.hpp"

#include <algorithm>

namespace platform {

void Input::beginFrame()
{
    std::fill(std::begin(keys_), std::end(keys_), false);
    pointerEvents_.clear();
    typedText_.clear();
    activity_ = false;
}

bool Input::playerActive() const
{
    return activity_ || touchHeld_ || !pointerEvents_.empty() || !typedText_.empty() ||
           std::any_of(std::begin(keys_), std::end(keys_), [](bool k) { return k; });
}

void Input::addPointerEvent(PointerEvent event)
{
    pointerPosition_ = event.position;
    pointerEvents_.push_back(event);
}

} // namespace platform
