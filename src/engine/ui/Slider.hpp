#pragma once

#include "engine/ui/Selectable.hpp"

#include <functional>

namespace platform {

class Object;

/// A value between a minimum and a maximum, left to right along the slider's width. Pressing
/// sets the value under the pointer, every move of the held pointer drags it along (also off the
/// slider, clamped to its ends), and the release point sets it a last time. The change handler
/// runs whenever the value actually changes, during the drag as well, and when code sets it (the
/// options screen's trace slider stores its setting that way).
///
/// Layout: the fill (a widget child of the slider) covers the part of the slider's width left
/// of the value, keeping its own height; the handle (a child) sits at the value. Both follow
/// whenever the value or the range changes, and when the slider starts.
class Slider : public Selectable {
  public:
    /// Receives the new value.
    using ChangeHandler = std::function<void(float)>;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    /// Sets the range (min <= max); the value is brought into it, firing the handler if it moves.
    void setRange(float min, float max);

    /// When on, the value is always a whole number (rounded to the nearest).
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);

    float value() const { return value_; }
    /// Clamps (and rounds, with whole numbers) the value; the handler runs when it changed.
    void setValue(float value);
    void setOnChanged(ChangeHandler handler) { onChanged_ = std::move(handler); }

    /// The value's place in the range, 0 at the minimum and 1 at the maximum (0 for an empty
    /// range).
    float normalizedValue() const;

    /// The fill widget (Image) child; not owned; nullptr for none.
    Widget* fill() const { return fill_; }
    void setFill(Widget* fill);
    /// The handle child; not owned; nullptr for none.
    Object* handle() const { return handle_; }
    void setHandle(Object* handle);

    /// The local point (the slider's own space) at that fraction of its width, 0 at the left
    /// end, 1 at the right; where a pointer goes to set that place in the range.
    Vec2 pointAt(float fraction) const;

    void start() override;

  protected:
    void pointerDown(Vec2 localPoint) override;
    void pointerMove(Vec2 localPoint) override;
    void pointerUp(Vec2 localPoint, bool over) override;

  private:
    void setFromPoint(Vec2 localPoint);
    void layout();

    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
    bool wholeNumbers_ = false;
    Widget* fill_ = nullptr;
    Object* handle_ = nullptr;
    ChangeHandler onChanged_;
};

} // namespace platform
