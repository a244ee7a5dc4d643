#include "engine/ui/Button.hpp"

namespace platform {

void Button::pointerUp(Vec2 localPoint, bool over)
{
    (void)localPoint;
    if (over) {
        click();
    }
}

void Button::click()
{
    // A copy, so a handler that rebinds the button does not destroy itself while running.
    const ClickHandler handler = onClick_;
    if (handler) {
        handler();
    }
}

} // namespace platform
