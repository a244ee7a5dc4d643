/*
 * Turns pointer positions into a value within a range and places the fill and handle to match. The
 * pointer callbacks go through setFromPoint into setValue, which stores the value, lays out and
 * then runs the handler. Range and whole-number changes resubmit the current value the same way.
 */
#include "engine/ui/Slider.hpp"

#include "engine/core/Object.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

void Slider::setRange(float min, float max)
{
    assert(min <= max);
    min_ = min;
    max_ = max;
    const float before = value_;
    setValue(value_);
    // setValue returns early on an unchanged value, yet a new range still shifts its place along
    // the width.
    if (value_ == before) {
        layout();
    }
}

void Slider::setWholeNumbers(bool on)
{
    wholeNumbers_ = on;
    setValue(value_);
}

void Slider::setValue(float value)
{
    float v = std::clamp(value, min_, max_);
    if (wholeNumbers_) {
        // Rounding can leave the range: with 0 to 2.6, 2.6 rounds to 3 and comes back to 2.
        v = std::clamp(std::round(v), std::ceil(min_), std::floor(max_));
    }
    if (v == value_) {
        return;
    }
    value_ = v;
    layout();
    // The copy keeps the running function alive if it replaces onChanged_.
    const ChangeHandler handler = onChanged_;
    if (handler) {
        handler(v);
    }
}

float Slider::normalizedValue() const
{
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::setFill(Widget* fill)
{
    fill_ = fill;
    layout();
}

void Slider::setHandle(Object* handle)
{
    handle_ = handle;
    layout();
}

void Slider::start()
{
    layout();
}

void Slider::pointerDown(Vec2 localPoint)
{
    setFromPoint(localPoint);
}

void Slider::pointerMove(Vec2 localPoint)
{
    setFromPoint(localPoint);
}

Vec2 Slider::pointAt(float fraction) const
{
    return {(std::clamp(fraction, 0.0f, 1.0f) - 0.5f) * size().x, 0.0f};
}

void Slider::pointerUp(Vec2 localPoint, bool over)
{
    (void)over;
    setFromPoint(localPoint);
}

void Slider::setFromPoint(Vec2 localPoint)
{
    const float width = size().x;
    if (width <= 0.0f) {
        return;
    }
    const float t = std::clamp(localPoint.x / width + 0.5f, 0.0f, 1.0f);
    setValue(min_ + t * (max_ - min_));
}

void Slider::layout()
{
    const float width = size().x;
    const float t = normalizedValue();
    const float left = -width * 0.5f;
    if (fill_ != nullptr) {
        fill_->setSize({width * t, fill_->size().y});
        const Vec3 p = fill_->object().localPosition();
        // At width 200 and t 0.25 the fill is 50 wide and centred at -75, so its right edge meets
        // the handle at -50.
        fill_->object().setLocalPosition({left + width * t * 0.5f, p.y, p.z});
    }
    if (handle_ != nullptr) {
        const Vec3 p = handle_->localPosition();
        handle_->setLocalPosition({left + width * t, p.y, p.z});
    }
}

} // namespace platform
