#include "devices/sdl/SdlWindow.hpp"

#include "devices/sdl/SdlRenderer.hpp"
#include "engine/core/Input.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

} // namespace

void SdlWindow::defaultSize(int& w, int& h)
{
    SDL_Rect usable{0, 0, 1920, 1080};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 1920, 1080};
    }
    h = std::clamp(usable.h * 80 / 100, 320, 800);
    w = h * 9 / 16;
}

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& options, std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // Touches arrive as finger events; the mouse must not pretend to be a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    int w = options.width;
    int h = options.height;
    if (w <= 0 || h <= 0) {
        defaultSize(w, h);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (window == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1,
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), drawer_(std::make_unique<SdlRenderer>(renderer))
{
}

SdlWindow::~SdlWindow()
{
    drawer_.reset();
    if (shotTarget_ != nullptr) {
        SDL_DestroyTexture(shotTarget_);
    }
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 SdlWindow::toInterface(float logicalX, float logicalY)
{
    return {logicalX - kWidth * 0.5f, kHeight * 0.5f - logicalY};
}

void SdlWindow::releaseAll()
{
    mouseHeld_ = false;
    spaceHeld_ = false;
    fingersDown_ = 0;
    primaryFinger_ = -1;
}

DisplayEvents SdlWindow::pollEvents(Input& input)
{
    DisplayEvents out;
    pressedThisFrame_ = false;
    // The keyboard types (a phone shows its keyboard) only while a name is being edited.
    const bool typing = input.textInputWanted();
    if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
        typing ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
        case SDL_QUIT:
            out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            onWindowEvent(e, input, out);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            onMouseButton(e, input);
            break;
        case SDL_MOUSEMOTION:
            onMouseMotion(e, input);
            break;
        case SDL_FINGERMOTION:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            onFinger(e, input);
            break;
        case SDL_KEYDOWN:
            onKeyDown(e, typing, input);
            break;
        case SDL_TEXTINPUT:
            if (input.textInputWanted()) {
                input.addTypedText(e.text.text);
            }
            break;
        case SDL_KEYUP:
            onKeyUp(e);
            break;
        default:
            break;
        }
    }
    input.setTouchHeld(mouseHeld_ || spaceHeld_ || fingersDown_ > 0 || pressedThisFrame_);
    return out;
}

void SdlWindow::onWindowEvent(const SDL_Event& e, Input& input, DisplayEvents& out)
{
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        input.setFocus(true);
    }
    if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
        e.window.event == SDL_WINDOWEVENT_RESTORED) {
        // What was shown is gone or the wrong size: the next frame is drawn.
        needsRedraw_ = true;
    }
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        out.focusLost = true;
        input.setFocus(false);
        // The button's release will go to another window: do not leave the touch stuck.
        releaseAll();
    }
}

void SdlWindow::onMouseButton(const SDL_Event& e, Input& input)
{
    // Touches come again as fingers; count each press once.
    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) {
        return;
    }
    mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
    pressedThisFrame_ = pressedThisFrame_ || mouseHeld_;
    input.addPointerEvent(
        {mouseHeld_ ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
         toInterface(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
}

void SdlWindow::onMouseMotion(const SDL_Event& e, Input& input)
{
    input.noteActivity();
    // Only a held pointer drags (a slider's handle); hovering means nothing on a phone.
    if (e.motion.which != SDL_TOUCH_MOUSEID && mouseHeld_) {
        input.addPointerEvent(
            {PointerEvent::Kind::Move,
             toInterface(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
    }
}

void SdlWindow::onFinger(const SDL_Event& e, Input& input)
{
    // The renderer maps finger positions into the logical screen, 0..1 each way.
    const Vec2 at = toInterface(e.tfinger.x * kWidth, e.tfinger.y * kHeight);
    switch (e.type) {
    case SDL_FINGERMOTION:
        if (e.tfinger.fingerId == primaryFinger_) {
            input.addPointerEvent({PointerEvent::Kind::Move, at});
        }
        break;
    case SDL_FINGERDOWN:
        ++fingersDown_;
        pressedThisFrame_ = true;
        if (primaryFinger_ < 0) {
            primaryFinger_ = e.tfinger.fingerId;
            input.addPointerEvent({PointerEvent::Kind::Down, at});
        }
        break;
    case SDL_FINGERUP:
        fingersDown_ = std::max(0, fingersDown_ - 1);
        if (e.tfinger.fingerId == primaryFinger_) {
            primaryFinger_ = -1;
            input.addPointerEvent({PointerEvent::Kind::Up, at});
        }
        break;
    default:
        break;
    }
}

void SdlWindow::onKeyDown(const SDL_Event& e, bool typing, Input& input)
{
    const SDL_Keycode sym = e.key.keysym.sym;
    if (sym == SDLK_BACKSPACE && typing) {
        // Held backspace deletes on, as in any text field.
        input.pressKey(Key::Backspace);
        return;
    }
    if (e.key.repeat != 0) {
        return;
    }
    if (typing && (sym == SDLK_SPACE || sym == SDLK_r)) {
        // Letters typed into a name neither touch nor reload the scene.
        return;
    }
    if (sym == SDLK_SPACE) {
        spaceHeld_ = true;
        pressedThisFrame_ = true;
    } else if (sym == SDLK_F11) {
        toggleFullscreen();
    }
    // The keys the game knows, by SDL's name for them.
    static constexpr std::pair<SDL_Keycode, Key> keys[] = {
        {SDLK_SPACE, Key::Space},
        {SDLK_r, Key::R},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_F11, Key::F11},
        {SDLK_RETURN, Key::Enter},
        {SDLK_KP_ENTER, Key::Enter},
        {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},
        {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},
        {SDLK_BACKSPACE, Key::Backspace},
    };
    for (const auto& [code, key] : keys) {
        if (code == sym) {
            input.pressKey(key);
            return;
        }
    }
}

void SdlWindow::onKeyUp(const SDL_Event& e)
{
    if (e.key.keysym.sym == SDLK_SPACE) {
        spaceHeld_ = false;
    }
}

void SdlWindow::draw(const Scene& scene)
{
    drawer_->draw(scene);
    SDL_RenderPresent(renderer_);
    needsRedraw_ = false;
}

void SdlWindow::waitForInput(double seconds)
{
    if (!(seconds > 0.0)) {
        return;
    }
    // A day is as good as forever, and keeps the milliseconds in range.
    const double ms = std::ceil(std::min(seconds, 86400.0) * 1000.0);
    // The event stays queued for the next poll.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
}

void SdlWindow::wake()
{
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    SDL_PushEvent(&e);
}

double SdlWindow::refreshSeconds() const
{
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return 1.0 / static_cast<double>(mode.refresh_rate);
    }
    return 1.0 / 60.0;
}

float SdlWindow::textWidth(const Text& text)
{
    return drawer_->textWidth(text);
}

std::optional<std::string> SdlWindow::screenshot(const Scene& scene, const std::string& path)
{
    if (shotTarget_ == nullptr) {
        shotTarget_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, kWidth, kHeight);
        if (shotTarget_ == nullptr) {
            return std::string("cannot make an off-screen picture: ") + SDL_GetError();
        }
    }
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot == nullptr) {
        return std::string("cannot make the screenshot surface: ") + SDL_GetError();
    }
    std::optional<std::string> failure;
    if (SDL_SetRenderTarget(renderer_, shotTarget_) != 0) {
        failure = std::string("cannot draw off-screen: ") + SDL_GetError();
    } else {
        drawer_->draw(scene);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                 shot->pitch) != 0) {
            failure = std::string("cannot read the picture back: ") + SDL_GetError();
        }
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (!failure && IMG_SavePNG(shot, path.c_str()) != 0) {
        failure = "cannot write " + path + ": " + IMG_GetError();
    }
    SDL_FreeSurface(shot);
    return failure;
}

void SdlWindow::toggleFullscreen()
{
    SDL_SetWindowFullscreen(window_, fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::uint32_t SdlWindow::id() const
{
    return SDL_GetWindowID(window_);
}

bool SdlWindow::fullscreen() const
{
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlWindow::showError(const std::string& title, const std::string& message)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(),
                                    nullptr) == 0;
}

float SdlWindow::drawScale() const
{
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return 1.0f;
    }
    // The picture keeps its shape, letterboxed: the shorter fit decides.
    return std::min(static_cast<float>(w) / static_cast<float>(kWidth),
                    static_cast<float>(h) / static_cast<float>(kHeight));
}

} // namespace platform
