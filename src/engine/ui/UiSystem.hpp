#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <optional>
#include <string>
#include <vector>

namespace platform {

class Canvas;
class Selectable;
class Widget;

/// Hands the frame's pointer events to the interface controls. One per scene: the scene builder
/// puts it on the first top-level object, so that in the frame step (after the physics steps,
/// before every other frame callback) the control handlers run first and the rest of the frame
/// sees their effects. It keeps working at time scale 0 (the pause screen's buttons).
///
/// Hit test: of the shown canvases, the highest sorting order first; within a canvas the widget
/// drawn last first. The first raycast-target widget under the point decides: if it is a control
/// or lies below one, that control gets the event (when interactable); anything else (an overlay
/// image) swallows it.
///
/// Events, in the order they arrived this frame: a press captures the interactable control under
/// it; the release goes to the captured control, telling it whether it is still the top-most one
/// under the release point (a button clicks, a toggle flips only then; a slider takes the value).
///
/// Focus: the keyboard's arrows and Tab and a game controller's d-pad and stick (the input's
/// Nav) move a shown focus between the buttons, toggles and sliders of the screen in front (see
/// EscapeControl) that a tap could reach there and then: never one covered, switched off or not
/// interactable. The first move shows it (on the screen's first focus, else the first control
/// in reading order); Press presses the focused control as a tap would (a focused slider takes
/// left and right itself, and a press steps it on). A pointer event or a moved mouse hides it
/// again, as does a screen where the touch steers.
class UiSystem : public Component {
  public:
    ~UiSystem() override;

    void frame() override;

    /// Clicks the button or flips the toggle on `object` as a tap at its centre would (the script
    /// runner's `press`). Returns the reason when it cannot: no button or toggle there, not active
    /// in the hierarchy, not on a shown canvas, not interactable, or something else is top-most at
    /// its centre (an overlay during a transition).
    static std::optional<std::string> press(Object& object);

    /// Where a player's finger goes to drag the slider on `object` to that fraction of its width
    /// (the script runner's `drag`): `from` is its handle (the current value), `to` the target,
    /// both in canvas space. Returns the reason when it cannot be dragged, as `press` does (the
    /// handle's place must be on the screen and top-most).
    static std::optional<std::string> dragPoints(Object& object, float fraction, Vec2& from,
                                                 Vec2& to);

    /// The top-most raycast-target widget under the point of the canvas space, over all shown
    /// canvases of the scene; nullptr when none.
    static Widget* hitTest(const Scene& scene, Vec2 canvasPoint);
    /// The control a hit on the widget goes to: on its object or the nearest ancestor below its
    /// canvas; nullptr when none.
    static Selectable* controlOf(const Widget& widget);

    /// The control the shown focus is on; nullptr while it is hidden.
    Selectable* focused() const { return focus_; }

    /// The buttons, toggles and sliders of the screen in front that a tap could reach now, in
    /// reading order (top to bottom, then left to right): where the focus may go.
    static std::vector<Selectable*> focusable(const Scene& scene);

  private:
    friend class Selectable;
    /// Moves, shows, hides or presses with the focus as the frame's Nav asks.
    void navigate();
    void setFocus(Selectable* control);
    /// Why a player could not reach the control at the canvas point, or nothing when they could.
    static std::optional<std::string> unreachable(Object& object, Selectable& control, Vec2 at);
    void release();

    Selectable* captured_ = nullptr;
    Selectable* focus_ = nullptr;
};

} // namespace platform
