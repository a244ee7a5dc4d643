#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Input;
class Scene;
class Text;
enum class PadButton : std::uint8_t;

/// What the window told the game since the last poll.
struct DisplayEvents {
    /// The player closed the window.
    bool quit = false;
    /// The window lost the input focus (the game opens its pause screen).
    bool focusLost = false;
};

/// Where frames are drawn: the SDL window, or the off-screen software surface of a headless run.
/// Both draw with the same renderer, so a headless screenshot shows what the window shows.
class Display {
  public:
    virtual ~Display() = default;

    /// Reads the device's pending events into the frame's input (touch, pointer, keys); call
    /// after `Input::beginFrame()` and before the frame runs.
    virtual DisplayEvents pollEvents(Input& input) = 0;
    /// Draws the scene's current state: cameras by depth, then the interface canvases.
    virtual void draw(const Scene& scene) = 0;
    /// Draws the scene's current state off-screen at 720 x 1280 pixels (one per interface unit,
    /// whatever the window's size) and writes it to a PNG file; the reason when it fails.
    virtual std::optional<std::string> screenshot(const Scene& scene, const std::string& path) = 0;
    /// The width in interface units, before the object's scale, of the text's widest line as
    /// this display draws it (the scripted runs' layout check); 0 where nothing is drawn.
    virtual float textWidth(const Text& text)
    {
        (void)text;
        return 0.0f;
    }
    /// Device pixels per interface unit as the frame is shown (1 on a 720 x 1280 surface; a
    /// large or high-density window shows more): the art is rasterised for it.
    virtual float drawScale() const { return 1.0f; }

    /// Whether the shown picture was lost or changed size (the window was uncovered or
    /// resized): the next frame must be drawn even if the scene looks the same. Cleared by
    /// `draw`.
    virtual bool needsRedraw() const { return false; }
    /// Waits up to `seconds` for the next input event (it stays queued for `pollEvents`) or a
    /// `wake()`; returns at once on a display with no events.
    virtual void waitForInput(double seconds) { (void)seconds; }
    /// Ends a `waitForInput` early; safe to call from any thread.
    virtual void wake() {}
    /// A scripted game controller's button through the device's own controller path (a
    /// window's virtual controller); false when it has none, and the caller hands the button
    /// to the input itself (a headless run).
    virtual bool padButton(PadButton button, bool down)
    {
        (void)button;
        (void)down;
        return false;
    }
    /// Seconds between two refreshes of the screen the frames are shown on.
    virtual double refreshSeconds() const { return 1.0 / 60.0; }
};

} // namespace platform
