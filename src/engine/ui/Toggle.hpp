#pragma once

#include "engine/ui/Selectable.hpp"

#include <functional>

namespace platform {

class Object;

/// An on/off switch. A click flips it. The change handler runs whenever the value actually
/// changes, also when code sets it (the options screen relies on that: switching dust off turns
/// the traces toggle off, whose handler then locks the trace slider).
class Toggle : public Selectable {
  public:
    /// Receives the new value.
    using ChangeHandler = std::function<void(bool)>;

    bool isOn() const { return isOn_; }
    /// Sets the value; the graphic follows at once and the handler runs when it changed.
    void setIsOn(bool on);
    void setOnChanged(ChangeHandler handler) { onChanged_ = std::move(handler); }

    /// The child shown while on (the tick); switched on and off with the value. Not owned;
    /// nullptr for none.
    Object* graphic() const { return graphic_; }
    void setGraphic(Object* graphic);

  protected:
    void pointerUp(Vec2 localPoint, bool over) override;

  private:
    bool isOn_ = true;
    Object* graphic_ = nullptr;
    ChangeHandler onChanged_;
};

} // namespace platform
