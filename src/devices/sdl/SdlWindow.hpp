#pragma once

#include "engine/core/Math.hpp"
#include "engine/render/Display.hpp"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform {

class SdlRenderer;

/// The game's desktop window: portrait, 720 x 1280 interface units scaled to fit and
/// letterboxed, resizable, high-DPI aware; F11 toggles full screen.
///
/// Input: the left mouse button, a touch on the screen and the space bar are the one touch; a
/// press and release within one frame still counts as held for that frame (the release shows in
/// the next one), so fast taps for nitro are never lost. Clicks and taps of the first finger
/// become pointer events in interface units (origin at the centre, y up). R, Escape and F11
/// (and Space, Enter and the arrows) are reported as keys pressed in the frame.
class SdlWindow : public Display {
  public:
    struct Options {
        /// Window size in screen points; 0 picks a portrait size that fits the desktop (450 x
        /// 800 on a 1080-line display).
        int width = 0;
        int height = 0;
        bool fullscreen = false;
        std::string title = "Banana Racer";
    };

    /// Opens the window; `error` receives the reason when it fails (no display, no renderer).
    static std::unique_ptr<SdlWindow> open(const Options& options, std::string& error);
    /// Shows a message box before any window is open (the game cannot start); false when the
    /// desktop has no way to show one.
    static bool showError(const std::string& title, const std::string& message);
    /// The size a window opens at when none is asked for: a portrait 9:16 window that fits the
    /// desktop with room for the panels (450 x 800 on a 1080-line display, smaller on a smaller
    /// one).
    static void defaultSize(int& w, int& h);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    DisplayEvents pollEvents(Input& input) override;
    /// Draws and presents the frame (vertical sync paces the loop when the driver offers it).
    void draw(const Scene& scene) override;
    std::optional<std::string> screenshot(const Scene& scene, const std::string& path) override;
    float textWidth(const Text& text) override;
    float drawScale() const override;
    bool needsRedraw() const override { return needsRedraw_; }
    void waitForInput(double seconds) override;
    void wake() override;
    double refreshSeconds() const override;

    void toggleFullscreen();
    bool fullscreen() const;
    /// SDL's number for the window, which its events carry.
    std::uint32_t id() const;

  private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer);
    /// A point of the logical 720 x 1280 screen (y down) in interface units (centre, y up).
    static Vec2 toInterface(float logicalX, float logicalY);
    void releaseAll();

    // One handler per kind of event `pollEvents` takes from SDL.
    void onWindowEvent(const SDL_Event& e, Input& input, DisplayEvents& out);
    void onMouseButton(const SDL_Event& e, Input& input);
    void onMouseMotion(const SDL_Event& e, Input& input);
    void onFinger(const SDL_Event& e, Input& input);
    void onKeyDown(const SDL_Event& e, bool typing, Input& input);
    void onKeyUp(const SDL_Event& e);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlRenderer> drawer_;
    SDL_Texture* shotTarget_ = nullptr;
    bool mouseHeld_ = false;
    bool spaceHeld_ = false;
    int fingersDown_ = 0;
    /// The finger whose taps are pointer events; -1 when none is down.
    std::int64_t primaryFinger_ = -1;
    bool pressedThisFrame_ = false;
    /// The shown picture was uncovered, resized or is not there yet.
    bool needsRedraw_ = true;
};

} // namespace platform
