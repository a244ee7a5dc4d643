/*
 * Collects what the devices report for one frame and answers the game's questions about it.
 * beginFrame wipes the previous frame's events, so it has to run before devices write new ones.
 * Keys and controller buttons share one list of menu requests, navs_, while held buttons live
 * apart in padHeld_ and outlast the frame.
 */
#include "engine/core/Input.hpp"

#include <algorithm>
#include <optional>

namespace platform {

void Input::beginFrame()
{
    std::fill(std::begin(keys_), std::end(keys_), false);
    std::fill(std::begin(navs_), std::end(navs_), false);
    padTouchPressed_ = false;
    pointerEvents_.clear();
    typedText_.clear();
    activity_ = false;
    pointerMoved_ = false;
}

// A held face button counts in each frame through touchHeld, but a d-pad button only in the frame
// it goes down, through navs_.
bool Input::playerActive() const
{
    const auto any = [](const auto& flags) {
        return std::any_of(std::begin(flags), std::end(flags), [](bool k) { return k; });
    };
    return activity_ || touchHeld() || !pointerEvents_.empty() || !typedText_.empty() ||
           any(keys_) || any(navs_);
}

namespace {

/// The buttons that are the touch in a race: the four face buttons and the two triggers.
bool steers(PadButton button)
{
    switch (button) {
    case PadButton::A:
    case PadButton::B:
    case PadButton::X:
    case PadButton::Y:
    case PadButton::LeftTrigger:
    case PadButton::RightTrigger:
        return true;
    default:
        return false;
    }
}

/// What a press of the button asks of the menus, if anything.
std::optional<Nav> navOf(PadButton button)
{
    switch (button) {
    case PadButton::DpadUp:
        return Nav::Up;
    case PadButton::DpadDown:
        return Nav::Down;
    case PadButton::DpadLeft:
        return Nav::Left;
    case PadButton::DpadRight:
        return Nav::Right;
    case PadButton::A:
        return Nav::Press;
    case PadButton::B:
        return Nav::Back;
    case PadButton::Start:
        return Nav::Pause;
    default:
        return std::nullopt;
    }
}

} // namespace

void Input::keyDown(Key key, bool shift)
{
    pressKey(key);
    // The key itself is already recorded, so a text control can still read Backspace or Enter;
    // returning here keeps Space or the arrows from also driving the menus.
    if (textInputWanted_) {
        return;
    }
    switch (key) {
    case Key::Up:
        pressNav(Nav::Up);
        break;
    case Key::Down:
        pressNav(Nav::Down);
        break;
    case Key::Left:
        pressNav(Nav::Left);
        break;
    case Key::Right:
        pressNav(Nav::Right);
        break;
    case Key::Tab:
        pressNav(shift ? Nav::Previous : Nav::Next);
        break;
    case Key::Enter:
    case Key::Space:
        pressNav(Nav::Press);
        break;
    case Key::Escape:
        pressNav(Nav::Back);
        break;
    default:
        break;
    }
}

bool Input::padTouchHeld() const
{
    // A button pressed and released between two frames is already false in padHeld_, so only this
    // flag remembers the tap.
    if (padTouchPressed_) {
        return true;
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(PadButton::Count); ++i) {
        if (padHeld_[i] && steers(static_cast<PadButton>(i))) {
            return true;
        }
    }
    return false;
}

void Input::setPadButton(PadButton button, bool down)
{
    bool& held = padHeld_[static_cast<std::size_t>(button)];
    // Only the change from up to down counts, so a repeated down report for a held button makes no
    // second menu request.
    if (down && !held) {
        padTouchPressed_ = padTouchPressed_ || steers(button);
        if (const auto nav = navOf(button)) {
            pressNav(*nav);
        }
    }
    held = down;
}

void Input::releasePad()
{
    // padTouchPressed_ is left alone, so a press from earlier in this frame still counts until
    // beginFrame.
    std::fill(std::begin(padHeld_), std::end(padHeld_), false);
}

void Input::addPointerEvent(PointerEvent event)
{
    pointerPosition_ = event.position;
    pointerEvents_.push_back(event);
}

} // namespace platform
