#include "devices/sdl/AssetLoader.hpp"
#include "devices/sdl/SdlWindow.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace platform {
namespace {

/// A real SDL window on SDL's off-screen video driver, so the test needs no display; events are
/// pushed into SDL's queue as the system would deliver them.
class WindowTest : public ::testing::Test {
  protected:
    void open(int w, int h)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string error;
        SdlWindow::Options options;
        options.width = w;
        options.height = h;
        window_ = SdlWindow::open(options, error);
        if (!window_) {
            GTEST_SKIP() << "no window: " << error;
        }
        // Drop what the system queued when the window opened.
        window_->pollEvents(input_);
    }

    void mouse(bool down, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window_->id();
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    void finger(bool down, float x, float y, SDL_FingerID id = 1)
    {
        SDL_Event e{};
        e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        e.tfinger.windowID = window_->id();
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }

    void key(bool down, SDL_Keycode code)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window_->id();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }

    DisplayEvents frame()
    {
        input_.beginFrame();
        return window_->pollEvents(input_);
    }

    Input input_;
    std::unique_ptr<SdlWindow> window_;
};

TEST_F(WindowTest, AClickIsTheTouchAndAPointerEventInInterfaceUnits)
{
    open(360, 640);
    mouse(true, 90, 160);
    frame();
    EXPECT_TRUE(input_.touchHeld());
    ASSERT_EQ(input_.pointerEvents().size(), 1u);
    EXPECT_EQ(input_.pointerEvents()[0].kind, PointerEvent::Kind::Down);
    EXPECT_NEAR(input_.pointerEvents()[0].position.x, -180.0f, 1.5f);
    EXPECT_NEAR(input_.pointerEvents()[0].position.y, 320.0f, 1.5f);

    frame();
    EXPECT_TRUE(input_.touchHeld()) << "still held";
    EXPECT_TRUE(input_.pointerEvents().empty());

    mouse(false, 90, 160);
    frame();
    EXPECT_FALSE(input_.touchHeld());
    ASSERT_EQ(input_.pointerEvents().size(), 1u);
    EXPECT_EQ(input_.pointerEvents()[0].kind, PointerEvent::Kind::Up);
}

TEST_F(WindowTest, PointerPositionsFollowTheLetterbox)
{
    // A wide window shows the portrait screen at half size in its middle 360 pixels.
    open(720, 640);
    mouse(true, 360, 320);
    mouse(false, 180 + 90, 160);
    frame();
    ASSERT_EQ(input_.pointerEvents().size(), 2u);
    EXPECT_NEAR(input_.pointerEvents()[0].position.x, 0.0f, 1.5f);
    EXPECT_NEAR(input_.pointerEvents()[0].position.y, 0.0f, 1.5f);
    EXPECT_NEAR(input_.pointerEvents()[1].position.x, -180.0f, 1.5f);
    EXPECT_NEAR(input_.pointerEvents()[1].position.y, 320.0f, 1.5f);
}

TEST_F(WindowTest, ATapWithinOneFrameIsHeldForThatFrame)
{
    open(360, 640);
    mouse(true, 10, 10);
    mouse(false, 10, 10);
    frame();
    EXPECT_TRUE(input_.touchHeld());
    frame();
    EXPECT_FALSE(input_.touchHeld());
}

TEST_F(WindowTest, TouchesCountOnceAsFingersAndNotAgainAsTheMouse)
{
    open(360, 640);
    finger(true, 0.75f, 0.25f);
    mouse(true, 270, 160, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_TRUE(input_.touchHeld());
    ASSERT_EQ(input_.pointerEvents().size(), 1u);
    EXPECT_NEAR(input_.pointerEvents()[0].position.x, 180.0f, 1.5f);
    EXPECT_NEAR(input_.pointerEvents()[0].position.y, 320.0f, 1.5f);

    // A second finger holds on while the first one lifts; it makes no pointer events.
    finger(true, 0.5f, 0.5f, 2);
    finger(false, 0.75f, 0.25f);
    mouse(false, 270, 160, SDL_TOUCH_MOUSEID);
    frame();
    EXPECT_TRUE(input_.touchHeld());
    ASSERT_EQ(input_.pointerEvents().size(), 1u);
    EXPECT_EQ(input_.pointerEvents()[0].kind, PointerEvent::Kind::Up);

    finger(false, 0.5f, 0.5f, 2);
    frame();
    EXPECT_FALSE(input_.touchHeld());
    EXPECT_TRUE(input_.pointerEvents().empty());
}

TEST_F(WindowTest, TheSpaceBarIsTheTouchAndKeysArePressedForOneFrame)
{
    open(360, 640);
    key(true, SDLK_SPACE);
    key(true, SDLK_r);
    key(true, SDLK_ESCAPE);
    frame();
    EXPECT_TRUE(input_.touchHeld());
    EXPECT_TRUE(input_.keyPressed(Key::Space));
    EXPECT_TRUE(input_.keyPressed(Key::R));
    EXPECT_TRUE(input_.keyPressed(Key::Escape));
    EXPECT_FALSE(input_.keyPressed(Key::F11));
    EXPECT_TRUE(input_.pointerEvents().empty()) << "the space bar presses no button";

    frame();
    EXPECT_TRUE(input_.touchHeld());
    EXPECT_FALSE(input_.keyPressed(Key::R));
    key(false, SDLK_SPACE);
    frame();
    EXPECT_FALSE(input_.touchHeld());
}

TEST_F(WindowTest, LosingFocusIsReportedAndLetsGoOfTheTouch)
{
    open(360, 640);
    mouse(true, 10, 10);
    frame();
    ASSERT_TRUE(input_.touchHeld());
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_->id();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    EXPECT_TRUE(frame().focusLost);
    frame();
    EXPECT_FALSE(input_.touchHeld());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(frame().quit);
}

TEST_F(WindowTest, AScreenshotIsTheWholeScreenAt720By1280)
{
    open(360, 640);
    EngineContext context;
    Scene scene(context);
    scene.root().addChild("camera").add<Camera>().setClearColor({0.0f, 0.0f, 1.0f, 1.0f});
    window_->draw(scene);
    const auto path = std::filesystem::temp_directory_path() /
                      ("banana-shot-" + std::to_string(getpid()) + ".png");
    ASSERT_FALSE(window_->screenshot(scene, path.string()));
    SDL_Surface* shot = IMG_Load(path.string().c_str());
    std::filesystem::remove(path);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 720);
    EXPECT_EQ(shot->h, 1280);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + 640 * rgba->pitch + 360 * 4;
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 255);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

/// Growing the window past the 720 x 1280 interface asks for 2x art and shrinking it back for
/// 1x; a resize or an uncovered window must be drawn again even if the scene did not change.
TEST_F(WindowTest, AResizeAcrossTheInterfaceSizeChangesTheArtScaleAndAsksForADraw)
{
    open(360, 640);
    EngineContext context;
    Scene scene(context);
    scene.root().addChild("camera").add<Camera>();
    window_->draw(scene);
    EXPECT_FALSE(window_->needsRedraw());
    EXPECT_EQ(artScaleFor(window_->drawScale()), 1.0f);
    SDL_Window* sdl = SDL_GetWindowFromID(window_->id());
    ASSERT_NE(sdl, nullptr);
    SDL_SetWindowSize(sdl, 1080, 1920);
    frame();
    EXPECT_EQ(artScaleFor(window_->drawScale()), 2.0f);
    EXPECT_TRUE(window_->needsRedraw());
    window_->draw(scene);
    SDL_SetWindowSize(sdl, 540, 960);
    frame();
    EXPECT_EQ(artScaleFor(window_->drawScale()), 1.0f);
    EXPECT_TRUE(window_->needsRedraw());
}

/// A mouse moving over the window is no event of the game's, but it shows the player is there:
/// the screens' resting decoration wakes for it.
TEST_F(WindowTest, AHoveringMouseCountsAsThePlayerAbout)
{
    open(360, 640);
    frame();
    EXPECT_FALSE(input_.playerActive());
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window_->id();
    e.motion.x = 100;
    e.motion.y = 100;
    SDL_PushEvent(&e);
    frame();
    EXPECT_TRUE(input_.playerActive());
    EXPECT_TRUE(input_.pointerEvents().empty()) << "hovering is no drag";
    frame();
    EXPECT_FALSE(input_.playerActive());
}

/// A worker's result wakes a window that waits for input, at once.
TEST_F(WindowTest, AWakeEndsAWaitForInput)
{
    open(360, 640);
    const auto start = SDL_GetTicks64();
    window_->wake();
    window_->waitForInput(30.0);
    EXPECT_LT(SDL_GetTicks64() - start, 5000u) << "not the whole 30 s";
}

TEST_F(WindowTest, KeysAskTheMenusForTheirNavAndAHeldArrowRepeats)
{
    open(450, 800);
    struct Case {
        SDL_Keycode code;
        Uint16 mod;
        Nav nav;
    };
    const Case cases[] = {{SDLK_UP, 0, Nav::Up},        {SDLK_DOWN, 0, Nav::Down},
                          {SDLK_LEFT, 0, Nav::Left},    {SDLK_RIGHT, 0, Nav::Right},
                          {SDLK_TAB, 0, Nav::Next},     {SDLK_TAB, KMOD_LSHIFT, Nav::Previous},
                          {SDLK_RETURN, 0, Nav::Press}, {SDLK_KP_ENTER, 0, Nav::Press},
                          {SDLK_SPACE, 0, Nav::Press},  {SDLK_ESCAPE, 0, Nav::Back}};
    for (const Case& c : cases) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window_->id();
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = c.code;
        e.key.keysym.mod = c.mod;
        SDL_PushEvent(&e);
        frame();
        EXPECT_TRUE(input_.navPressed(c.nav)) << SDL_GetKeyName(c.code);
        key(false, c.code);
        frame();
    }
    // Held, an arrow repeats its move; Enter counts once.
    for (const SDL_Keycode code : {SDLK_DOWN, SDLK_RETURN}) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.windowID = window_->id();
        e.key.state = SDL_PRESSED;
        e.key.repeat = 1;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
        frame();
        EXPECT_EQ(input_.navPressed(Nav::Down), code == SDLK_DOWN);
        EXPECT_FALSE(input_.navPressed(Nav::Press));
    }
}

TEST_F(WindowTest, AControllerPluggedInSteersItsStickMovesOncePerPushAndUnpluggedLeavesNothingHeld)
{
    open(450, 800);
    // The off-screen window never has the keyboard focus, and SDL drops a controller's events
    // while the game is in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // A controller plugged in while the game runs: SDL's own virtual one.
    ASSERT_TRUE(window_->padButton(PadButton::A, true));
    bool held = false;
    for (int i = 0; i < 10 && !held; ++i) {
        frame();
        held = input_.touchHeld();
    }
    ASSERT_TRUE(held) << "the controller's A never reached the input";
    frame();
    EXPECT_TRUE(input_.touchHeld()) << "held on";
    // A trigger pulled and let go, then the d-pad: a press each.
    window_->padButton(PadButton::A, false);
    window_->padButton(PadButton::RightTrigger, true);
    window_->padButton(PadButton::RightTrigger, false);
    window_->padButton(PadButton::DpadDown, true);
    bool moved = false;
    for (int i = 0; i < 10 && !moved; ++i) {
        frame();
        moved = input_.navPressed(Nav::Down);
    }
    EXPECT_TRUE(moved);
    window_->padButton(PadButton::X, true);
    for (int i = 0; i < 10 && !input_.touchHeld(); ++i) {
        frame();
    }
    ASSERT_TRUE(input_.touchHeld());
    // The left stick moves the focus once per push, with some give around its middle.
    SDL_Joystick* stick = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && stick == nullptr; ++i) {
        if (SDL_JoystickIsVirtual(i) == SDL_TRUE) {
            stick = SDL_JoystickOpen(i);
        }
    }
    ASSERT_NE(stick, nullptr);
    const auto push = [&](int y) {
        SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
        int downs = 0;
        int ups = 0;
        for (int i = 0; i < 3; ++i) {
            frame();
            downs += input_.navPressed(Nav::Down) ? 1 : 0;
            ups += input_.navPressed(Nav::Up) ? 1 : 0;
        }
        return std::pair{downs, ups};
    };
    EXPECT_EQ(push(30000), (std::pair{1, 0})); // pushed down: one move
    EXPECT_EQ(push(31000), (std::pair{0, 0})); // held there: no more
    EXPECT_EQ(push(10000), (std::pair{0, 0})); // eased back, not yet let go
    EXPECT_EQ(push(30000), (std::pair{0, 0})); // so pushing again is the same push
    EXPECT_EQ(push(0), (std::pair{0, 0}));
    EXPECT_EQ(push(30000), (std::pair{1, 0}));  // a new push
    EXPECT_EQ(push(-30000), (std::pair{0, 1})); // and up
    SDL_JoystickClose(stick);
    // Pulled out while X is held: the touch lets go.
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
        if (SDL_JoystickIsVirtual(i) == SDL_TRUE) {
            SDL_JoystickDetachVirtual(i);
        }
    }
    for (int i = 0; i < 5; ++i) {
        frame();
    }
    EXPECT_FALSE(input_.touchHeld());
}

} // namespace
} // namespace platform
