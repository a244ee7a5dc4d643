#pragma once

#include "engine/ui/Widget.hpp"

namespace platform {

class Image;
class UiSystem;

/// The base of the controls that take the touch (Button, Toggle, Slider). Its rectangle is the
/// hit area; pointer hits on its descendants (the button's picture, its label) count as hits on
/// it. A control that is not interactable still blocks the pointer but does nothing.
///
/// Look: while the pointer is held on it, or the keyboard's or controller's focus is shown on
/// it, the renderer draws the target image multiplied by `lookTint()` and scaled by
/// `lookScale()` about its centre; otherwise as it is.
class Selectable : public Widget {
  public:
    /// Scale of the target image while held.
    static constexpr float pressedScale = 0.95f;
    /// Tint of the target image while held.
    static constexpr Color pressedTint{0.8f, 0.8f, 0.8f, 1.0f};

    ~Selectable() override;

    /// Whether the player (and `UiSystem::press`) can use the control.
    bool interactable() const { return interactable_; }
    void setInteractable(bool on) { interactable_ = on; }

    /// The picture that shows the pressed look; when none is set, the Image on the control's
    /// own object, if any. Not owned; must live on this object or below it.
    Image* targetImage() const;
    void setTargetImage(Image* image) { targetImage_ = image; }

    /// Whether a pointer went down on the control and has not been released yet.
    bool held() const { return capturedBy_ != nullptr; }
    /// Scale of the target image while the keyboard's or controller's focus is on it.
    static constexpr float focusScale = 1.15f;
    /// Tint of the target image while focused: a golden cast over its colours, which no other
    /// state of a control shows.
    static constexpr Color focusTint{1.0f, 0.8f, 0.45f, 1.0f};

    /// Whether the keyboard's or controller's focus is shown on the control.
    bool focused() const { return focusedBy_ != nullptr; }
    /// The target image's scale and tint for the current state (see the class comment); a
    /// held look wins over the focus.
    float lookScale() const
    {
        return held() && interactable_ ? pressedScale : focused() ? focusScale : 1.0f;
    }
    Color lookTint() const
    {
        return held() && interactable_ ? pressedTint : focused() ? focusTint : Color{};
    }

  protected:
    Selectable() : Widget(true) {}

    /// The pointer went down on the interactable control (`localPoint` in the control's own
    /// space).
    virtual void pointerDown(Vec2 localPoint) { (void)localPoint; }
    /// The pointer that went down on the control moved while held (wherever it is now); called
    /// only while interactable.
    virtual void pointerMove(Vec2 localPoint) { (void)localPoint; }
    /// The pointer that went down on the control was released; `over` tells whether the control
    /// is the top-most one under the release point. Called only while interactable.
    virtual void pointerUp(Vec2 localPoint, bool over) = 0;

  private:
    friend class UiSystem;
    bool interactable_ = true;
    Image* targetImage_ = nullptr;
    /// The system holding this control under the pointer; cleared on release or destruction.
    UiSystem* capturedBy_ = nullptr;
    /// The system whose shown focus is on this control; cleared when the focus moves or hides.
    UiSystem* focusedBy_ = nullptr;
};

} // namespace platform
