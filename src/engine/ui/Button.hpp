#pragma once

#include "engine/ui/Selectable.hpp"

#include <functional>

namespace platform {

/// A push button: a click is a press and a release on the same interactable button, with
/// nothing on top of it at the release point.
class Button : public Selectable {
  public:
    using ClickHandler = std::function<void()>;

    /// Called on every click, on the main thread during the interface step of the frame.
    void setOnClick(ClickHandler handler) { onClick_ = std::move(handler); }

  protected:
    void pointerUp(Vec2 localPoint, bool over) override;

  private:
    friend class UiSystem;
    void click();

    ClickHandler onClick_;
};

} // namespace platform
