#pragma once

#include "engine/core/Math.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Keys the game reacts to.
enum class Key : std::uint8_t {
    R,
    Escape,
    F11,
    Space,
    Enter,
    Left,
    Right,
    Up,
    Down,
    Backspace,
    Tab,
    Count
};

/// A game controller's buttons, the triggers counted as buttons (pressed past half way).
enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftTrigger,
    RightTrigger,
    Count
};

/// What the keyboard and a game controller ask of the menus: move the focus, press the focused
/// control, go back (Esc, B) or pause (a controller's Start).
enum class Nav : std::uint8_t { Up, Down, Left, Right, Next, Previous, Press, Back, Pause, Count };

/// One pointer event on the interface canvas, in interface units (origin at the canvas centre,
/// y up, 720 x 1280 units). A move is reported only while the pointer is held (a drag).
struct PointerEvent {
    enum class Kind : std::uint8_t { Down, Move, Up } kind = Kind::Down;
    Vec2 position;
};

/// The input state of one frame. Devices (SDL, the script runner) write it before the frame;
/// the game reads it during the frame.
class Input {
  public:
    /// Whether the one touch (primary touch, left mouse button, space bar, or a game
    /// controller's face button or trigger) is held this frame.
    bool touchHeld() const { return touchHeld_ || padTouchHeld(); }
    /// Whether a game controller's face button or trigger is held (or was pressed) this frame.
    bool padTouchHeld() const;
    /// Whether the menus were asked this frame to move the focus, press or go back.
    bool navPressed(Nav nav) const { return navs_[static_cast<std::size_t>(nav)]; }
    /// Whether the key went down in this frame.
    bool keyPressed(Key key) const { return keys_[static_cast<std::size_t>(key)]; }
    /// Pointer presses, drags and releases of this frame, in order; the interface hit-tests them.
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    /// Last known pointer position in interface units.
    Vec2 pointerPosition() const { return pointerPosition_; }
    /// The characters typed in this frame (UTF-8), while some control asked for text input.
    const std::string& typedText() const { return typedText_; }

    /// Game side: a control that edits text (the player's name) asks for typing; the window
    /// then turns the keyboard's text input (a phone's on-screen keyboard) on, and off again
    /// when no one asks. Kept across frames until changed.
    void setTextInputWanted(bool wanted) { textInputWanted_ = wanted; }
    bool textInputWanted() const { return textInputWanted_; }

    /// Whether the player did anything this frame: a touch held or pointer event, a key, typed
    /// text, or (on a desktop) the mouse moved over the window. Screens at rest wake for it.
    bool playerActive() const;
    /// Device side: the player did something that is no event of the game's (a hovering mouse).
    void noteActivity() { activity_ = true; }
    /// Whether a mouse moved over the window this frame (held or not): the menus' focus hides
    /// for it, as for a click.
    bool pointerMoved() const { return pointerMoved_; }
    /// Device side: the mouse moved over the window this frame.
    void notePointerMoved()
    {
        pointerMoved_ = true;
        activity_ = true;
    }

    /// Whether the game's window has the input focus (a headless run always has it).
    bool hasFocus() const { return focused_; }
    /// Device side: the window gained or lost the focus; the state stays until it changes.
    void setFocus(bool focused) { focused_ = focused; }
    /// Device side: clears the per-frame events (keys, pointer events); the held state stays.
    void beginFrame();
    void setTouchHeld(bool held) { touchHeld_ = held; }
    void pressKey(Key key) { keys_[static_cast<std::size_t>(key)] = true; }
    void pressNav(Nav nav) { navs_[static_cast<std::size_t>(nav)] = true; }
    /// Device side: a key went down as a player pressed it: the key of this frame and, unless a
    /// name is being typed, what it asks of the menus (arrows move the focus, Tab and Shift+Tab
    /// step through it, Enter and Space press, Esc goes back).
    void keyDown(Key key, bool shift = false);
    /// Device side: a game controller's button went down or up (any controller: they all play
    /// as one). Held buttons stay held across frames; a press is also the menus' Nav of this
    /// frame (d-pad: move, A: press, B: back, Start: pause), and a face button or trigger
    /// pressed and released within one frame still counts as the touch held for that frame.
    void setPadButton(PadButton button, bool down);
    /// Device side: every controller was unplugged; nothing of theirs stays held.
    void releasePad();
    void addPointerEvent(PointerEvent event);
    void addTypedText(std::string_view text) { typedText_ += text; }

  private:
    bool touchHeld_ = false;
    bool focused_ = true;
    bool keys_[static_cast<std::size_t>(Key::Count)] = {};
    bool navs_[static_cast<std::size_t>(Nav::Count)] = {};
    bool padHeld_[static_cast<std::size_t>(PadButton::Count)] = {};
    /// A face button or trigger went down this frame (a tap within the frame still steers).
    bool padTouchPressed_ = false;
    std::vector<PointerEvent> pointerEvents_;
    Vec2 pointerPosition_;
    std::string typedText_;
    bool textInputWanted_ = false;
    bool activity_ = false;
    bool pointerMoved_ = false;
};

} // namespace platform
