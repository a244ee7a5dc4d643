/*
 * Collects pointer events and empties the key flags, events and typed text when a frame begins.
 * The pointer position is not reset, so it keeps the place of the latest event.
 */
#include "platform/core/Input.hpp"

#include <algorithm>

namespace platform {

void Input::beginFrame()
{
    std::fill(std::begin(keys_), std::end(keys_), false);
    pointerEvents_.clear();
    typedText_.clear();
}

void Input::addPointerEvent(PointerEvent event)
{
    pointerPosition_ = event.position;
    pointerEvents_.push_back(event);
}

} // namespace platform
