#pragma once

#include "engine/core/Input.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/Display.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;
struct _SDL_GameController;
struct _SDL_Joystick;
union SDL_Event;
struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class SdlRenderer;

/// The game's desktop window: portrait, 720 x 1280 interface units scaled to fit and
/// letterboxed, resizable, high-DPI aware; F11 toggles full screen.
///
/// Input: the left mouse button, a touch on the screen and the space bar are the one touch; a
/// press and release within one frame still counts as held for that frame (the release shows in
/// the next one), so fast taps for nitro are never lost. Clicks and taps of the first finger
/// become pointer events in interface units (origin at the centre, y up). R, Escape and F11
/// (and Space, Enter, Tab and the arrows) are reported as keys pressed in the frame, with
/// what they ask of the menus' focus. Game controllers are opened as they are plugged in;
/// their buttons, triggers and left stick reach the input as the controller's (see Input).
class SdlWindow : public Display {
  public:
    /// Where the window is and how large, as the desktop last showed it outside full screen.
    struct Placement {
        struct Point {
            int x = 0;
            int y = 0;
        };
        int width = 0;
        int height = 0;
        /// None where the desktop does not tell a window where it is (Wayland).
        std::optional<Point> position;
        bool fullscreen = false;
    };

    struct Options {
        /// Window size in screen points; 0 picks a portrait size that fits the desktop (450 x
        /// 800 on a 1080-line display).
        int width = 0;
        int height = 0;
        /// Where the window's top-left corner goes on the desktop, in screen points; none:
        /// centred (the desktop may still place it where it likes).
        std::optional<Placement::Point> position;
        bool fullscreen = false;
        std::string title = "Banana Racer";
        /// The window's class (X11) and app id (Wayland): the desktop file's name, so that
        /// docks and task bars find its icon and group its windows (StartupWMClass).
        std::string appId = "org.bananaracer.BananaRacer";
        /// The drawing shown as the window's own icon; none or unreadable: no icon.
        std::string iconPath;
    };

    /// Whether SDL can show a window here: false, with the reason, when it finds no display and
    /// would fall back to drawing nowhere (its off-screen or dummy driver). Asked for by name in
    /// SDL_VIDEODRIVER, those drivers count as a display (tests, servers). Found, the video
    /// system stays started for the window that follows.
    static bool hasVideoDevice(std::string& reason);
    /// The part of the desktop a window can use on each screen present, in screen points.
    struct Area {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    static std::vector<Area> usableAreas();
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

    /// A script's controller button, through a virtual game controller that SDL plugs in on
    /// first use: it reaches the game as a real controller's does, a frame or two later.
    bool padButton(PadButton button, bool down) override;

    void toggleFullscreen();
    bool fullscreen() const;
    /// The window's size and place outside full screen, and whether it is in full screen now:
    /// what the next run opens with.
    Placement placement() const;
    /// SDL's number for the window, which its events carry.
    std::uint32_t id() const;

  private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer);
    /// A point of the logical 720 x 1280 screen (y down) in interface units (centre, y up).
    static Vec2 toInterface(float logicalX, float logicalY);
    /// Whether a window manager runs that can make a window full screen (false on a bare X
    /// server).
    static bool windowManagerPresent();
    /// Full screen without a window manager: the window, borderless, covers its screen.
    void coverDisplay();
    /// Names the game's windows for the desktop before SDL's video system starts.
    static void nameApp(const std::string& appId);
    void releaseAll();
    // One handler per kind of event `pollEvents` takes from SDL.
    void onWindowEvent(const SDL_Event& e, Input& input, DisplayEvents& out);
    void onMouseButton(const SDL_Event& e, Input& input);
    void onMouseMotion(const SDL_Event& e, Input& input);
    void onFinger(const SDL_Event& e, Input& input);
    void onKeyDown(const SDL_Event& e, bool typing, Input& input);
    void onKeyUp(const SDL_Event& e);
    /// A game controller plugged in or out, a button, a trigger or the left stick.
    void onController(const SDL_Event& e, Input& input);
    /// Draws the bars either side of the letterboxed frame from the screen itself, blurred.
    void drawBars(const Scene& scene);
    /// A render-target texture of that size, made on first use (nullptr when it cannot be).
    SDL_Texture* target(SDL_Texture*& texture, int w, int h);
    /// Hands the script's pending buttons to the virtual controller, one change per button a
    /// frame, once SDL has plugged it in.
    void feedVirtualPad();
    /// Notes the windowed size and place after the desktop moved or resized the window.
    void noteWindowedPlacement();

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<SdlRenderer> drawer_;
    SDL_Texture* shotTarget_ = nullptr;
    /// The screen scaled down to a sixth and to a thirtieth: the blurred bars.
    SDL_Texture* barsMid_ = nullptr;
    SDL_Texture* barsSmall_ = nullptr;
    /// The window size the bars were made for, and drawn frames since (they are made again
    /// every `kBarsRefreshFrames`).
    int barsWidth_ = 0;
    int barsHeight_ = 0;
    int barsAge_ = 0;
    static constexpr int kBarsRefreshFrames = 15;
    bool mouseHeld_ = false;
    bool spaceHeld_ = false;
    int fingersDown_ = 0;
    /// The finger whose taps are pointer events; -1 when none is down.
    std::int64_t primaryFinger_ = -1;
    bool pressedThisFrame_ = false;
    /// In full screen by covering the screen itself (no window manager to ask).
    bool coversDisplay_ = false;
    /// The game controllers plugged in, all playing as one.
    std::vector<_SDL_GameController*> pads_;
    /// The scripts' virtual controller, and the buttons waiting for it.
    _SDL_Joystick* virtualPad_ = nullptr;
    std::vector<std::pair<PadButton, bool>> virtualPending_;
    /// Which way the left stick and the triggers are pushed, for their once-per-push presses.
    struct {
        bool left = false;
        bool right = false;
        bool up = false;
        bool down = false;
        bool leftTrigger = false;
        bool rightTrigger = false;
    } stick_;
    /// The size and place of the window the last time it was shown outside full screen.
    Placement windowed_;
    /// The shown picture was uncovered, resized or is not there yet.
    bool needsRedraw_ = true;
};

} // namespace platform
