#pragma once

#include "engine/core/Component.hpp"

#include <vector>

namespace platform {

class Scene;

/// What Esc (a phone's back key) does on a screen: the screen's root carries one and lists the
/// controls Esc presses there (back, close, continue, skip…), tried in order; the first that is
/// shown and pressable is pressed as a tap would. A screen where Esc does nothing carries one
/// with no controls, so that it still counts as the screen in front.
///
/// Esc goes to the screen in front only: of the shown objects with an enabled EscapeControl,
/// the one drawn last (the highest canvas sorting order, then the later in the tree). When none
/// of its controls can be pressed, during its transitions for instance, Esc does nothing; it
/// never falls through to a screen behind.
class EscapeControl : public Component {
  public:
    /// The controls Esc presses, first shown and pressable wins. Not owned; set by the builder.
    std::vector<Object*> controls;
    /// A screen where the touch steers (the race): the keyboard's and a game controller's
    /// presses are the touch there, and the menus' focus stays away.
    bool steers = false;
    /// A game controller's Start presses the Esc controls here too (the race's pause, the
    /// pause screen's continue); elsewhere Start does nothing.
    bool startPresses = false;
    /// The control the keyboard's or controller's focus starts on when it first shows on this
    /// screen; none: the first pressable control in reading order. Not owned.
    Object* firstFocus = nullptr;

    /// The screen in front of the scene, or nullptr when no shown screen declares one.
    static EscapeControl* front(const Scene& scene);
    /// Esc on the scene: presses the front screen's first shown and pressable control. Returns
    /// the control pressed, or nullptr when Esc did nothing.
    static Object* press(const Scene& scene);
};

} // namespace platform
