#pragma once

#include "engine/core/Input.hpp"

#include <optional>
#include <string>
#include <vector>

namespace platform {
class Object;
class Scene;
} // namespace platform

namespace app {

/// What a scripted run drives: the running game, one frame at a time.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;

    /// Runs one frame of the configured unscaled frame duration (and draws it in a window).
    virtual void runFrame() = 0;
    /// Unscaled seconds per frame.
    virtual float frameDt() const = 0;
    /// The current scene; a reload replaces it, so do not keep it across frames.
    virtual platform::Scene& scene() = 0;
    /// Whether the game asked to quit.
    virtual bool quitRequested() const = 0;

    /// Clicks the control on the object; the reason when it is not shown or not pressable.
    virtual std::optional<std::string> press(platform::Object& object) = 0;
    virtual void setTouch(bool held) = 0;
    /// A key pressed in the next frame, as a player's key goes down (its Nav included).
    virtual void pressKey(platform::Key key) = 0;
    /// A key held from the next frame on (`down`) or let go; a held space bar is the touch.
    virtual void holdKey(platform::Key key, bool down) = 0;
    /// A game controller's button going down or up in the next frame, through the same input
    /// path as a real controller's.
    virtual void padButton(platform::PadButton button, bool down) = 0;
    /// A pointer event on the interface canvas, delivered in the next frame after the display's.
    virtual void pointer(platform::PointerEvent event) = 0;
    /// Types the characters (UTF-8) into the next frame, as a keyboard's text input would.
    virtual void typeText(const std::string& text) = 0;
    virtual void setAutopilot(bool on) = 0;
    /// Frames last as long as they really take on the wall clock (a window's own uneven pace),
    /// or the fixed frame duration (the default).
    virtual void setRealFrameTimes(bool on) = 0;
    /// Writes the current frame to a PNG; the reason when it fails.
    virtual std::optional<std::string> screenshot(const std::string& path) = 0;
    /// What is wrong with the layout of the screens shown now (engine/ui/LayoutCheck.hpp), one
    /// line each; empty when nothing is.
    virtual std::vector<std::string> layoutProblems() = 0;
    /// The text shown by the object's text control, if it has one.
    virtual std::optional<std::string> textOf(const platform::Object& object) const = 0;
};

} // namespace app
