/*
 * Keeps an on/off state and its graphic in step, flipping on a release over the control.
 */
#include "engine/ui/Toggle.hpp"

#include "engine/core/Object.hpp"

namespace platform {

void Toggle::setIsOn(bool on)
{
    if (isOn_ == on) {
        return;
    }
    isOn_ = on;
    if (graphic_ != nullptr) {
        graphic_->setActive(on);
    }
    // State and graphic are already updated here, and the copy survives a handler that replaces
    // onChanged_.
    const ChangeHandler handler = onChanged_;
    if (handler) {
        handler(on);
    }
}

void Toggle::setGraphic(Object* graphic)
{
    graphic_ = graphic;
    if (graphic_ != nullptr) {
        graphic_->setActive(isOn_);
    }
}

void Toggle::pointerUp(Vec2 localPoint, bool over)
{
    (void)localPoint;
    if (over) {
        setIsOn(!isOn_);
    }
}

} // namespace platform
