#include "devices/sdl/SdlWindow.hpp"

#include "devices/sdl/SdlRenderer.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"

#include <SDL.h>
#include <SDL_image.h>

#if BANANA_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace platform {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

/// The game's key for an SDL key, if the game reacts to it.
std::optional<Key> keyOf(SDL_Keycode sym)
{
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
        {SDLK_TAB, Key::Tab},
    };
    for (const auto& [code, key] : keys) {
        if (code == sym) {
            return key;
        }
    }
    return std::nullopt;
}

/// The game's name for a controller button of SDL's.
std::optional<PadButton> padButtonOf(Uint8 button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
        return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
        return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
        return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
        return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE:
        return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START:
        return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return PadButton::DpadRight;
    default:
        return std::nullopt;
    }
}

/// SDL's button for a controller button of the game's; the triggers are axes (-1 here).
int sdlButtonOf(PadButton button)
{
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        if (padButtonOf(static_cast<Uint8>(b)) == button) {
            return b;
        }
    }
    return -1;
}

/// Past this a trigger is pulled and a stick is pushed (SDL's axes run to ±32767); below
/// `kAxisRelease` again it is let go, so a stick resting near the line does not flicker.
constexpr int kAxisPress = 16000;
constexpr int kAxisRelease = 8000;

/// Whether an axis at `value` counts as pushed, given whether it did before.
bool pushed(int value, bool before)
{
    return before ? value > kAxisRelease : value > kAxisPress;
}

} // namespace

void SdlWindow::onController(const SDL_Event& e, Input& input)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Plugged in while the game runs, or there at the start: every controller plays.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            pads_.push_back(pad);
            const char* name = SDL_GameControllerName(pad);
            Log::line(std::string("controller: ") + (name != nullptr ? name : "a controller") +
                      " plugged in");
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = pads_.begin(); it != pads_.end(); ++it) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                SDL_GameControllerClose(*it);
                pads_.erase(it);
                Log::line("controller: unplugged");
                break;
            }
        }
        if (pads_.empty()) {
            // A pulled cable leaves no button held.
            input.releasePad();
            stick_ = {};
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto button = padButtonOf(e.cbutton.button)) {
            input.setPadButton(*button, e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    case SDL_CONTROLLERAXISMOTION: {
        const int v = e.caxis.value;
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            stick_.leftTrigger = pushed(v, stick_.leftTrigger);
            input.setPadButton(PadButton::LeftTrigger, stick_.leftTrigger);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            stick_.rightTrigger = pushed(v, stick_.rightTrigger);
            input.setPadButton(PadButton::RightTrigger, stick_.rightTrigger);
            break;
        case SDL_CONTROLLER_AXIS_LEFTX: {
            // The left stick moves the menus' focus as the d-pad does: once per push.
            const bool left = pushed(-v, stick_.left);
            const bool right = pushed(v, stick_.right);
            if (left && !stick_.left) {
                input.pressNav(Nav::Left);
            }
            if (right && !stick_.right) {
                input.pressNav(Nav::Right);
            }
            stick_.left = left;
            stick_.right = right;
            break;
        }
        case SDL_CONTROLLER_AXIS_LEFTY: {
            // SDL's y grows downwards.
            const bool up = pushed(-v, stick_.up);
            const bool down = pushed(v, stick_.down);
            if (up && !stick_.up) {
                input.pressNav(Nav::Up);
            }
            if (down && !stick_.down) {
                input.pressNav(Nav::Down);
            }
            stick_.up = up;
            stick_.down = down;
            break;
        }
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
}

void SdlWindow::defaultSize(int& w, int& h)
{
    SDL_Rect usable{0, 0, 1920, 1080};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        usable = {0, 0, 1920, 1080};
    }
    h = std::clamp(usable.h * 80 / 100, 320, 800);
    w = h * 9 / 16;
}

void SdlWindow::nameApp(const std::string& appId)
{
    // The class (X11) and app id (Wayland) name the desktop file; SDL reads them when its video
    // system starts. A player's own choice in the environment stays.
    if (!appId.empty()) {
        SDL_setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
        SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
    }
}

bool SdlWindow::hasVideoDevice(std::string& reason)
{
    nameApp(Options{}.appId);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = SDL_GetError();
        return false;
    }
    // With no display SDL falls back to its off-screen driver, which shows nothing: a window
    // there would be a game no one sees. Asked for by name, it is what the caller wants.
    const std::string driver =
        SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool drawsNowhere = driver == "offscreen" || driver == "dummy";
    const bool askedFor = asked != nullptr && driver == asked;
    if (drawsNowhere && !askedFor) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        reason = "no display found (neither DISPLAY nor WAYLAND_DISPLAY leads to one)";
        return false;
    }
    // The connection stays open for the window that follows (it takes its own reference), so
    // a start does not connect to the display twice.
    return true;
}

std::vector<SdlWindow::Area> SdlWindow::usableAreas()
{
    std::vector<Area> areas;
    const int screens = SDL_GetNumVideoDisplays();
    for (int i = 0; i < screens; ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0) {
            areas.push_back({r.x, r.y, r.w, r.h});
        }
    }
    return areas;
}

namespace {

/// The window's own icon, drawn from the game's drawing at a size every desktop scales well.
void setIcon(SDL_Window* window, const std::string& path)
{
    if (path.empty()) {
        return;
    }
    SDL_RWops* in = SDL_RWFromFile(path.c_str(), "rb");
    if (in == nullptr) {
        return;
    }
    SDL_Surface* icon = IMG_LoadSizedSVG_RW(in, 128, 128);
    SDL_RWclose(in);
    if (icon != nullptr) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

} // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const Options& options, std::string& error)
{
    nameApp(options.appId);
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
    if (options.fullscreen && windowManagerPresent()) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const int x = options.position ? options.position->x : SDL_WINDOWPOS_CENTERED;
    const int y = options.position ? options.position->y : SDL_WINDOWPOS_CENTERED;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, w, h, flags);
    if (window == nullptr) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    setIcon(window, options.iconPath);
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
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        Log::line(std::string("window: ") + SDL_GetCurrentVideoDriver() + ", renderer " +
                  info.name);
    }
    // Controllers: those present now and any plugged in later arrive as device events. A
    // machine without the joystick system still plays with the keyboard and mouse.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    auto opened = std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer));
    // A window opened in full screen comes back to the size it was asked for.
    opened->windowed_.width = w;
    opened->windowed_.height = h;
    opened->windowed_.position = options.position;
    if (!options.fullscreen) {
        opened->noteWindowedPlacement();
    } else if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
        opened->coverDisplay();
    }
    return opened;
}

void SdlWindow::noteWindowedPlacement()
{
    if (fullscreen() ||
        (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED)) != 0) {
        return;
    }
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    // Wayland tells no window where it is: the place stays unknown there.
    const std::string driver =
        SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    if (driver != "wayland") {
        Placement::Point at;
        SDL_GetWindowPosition(window_, &at.x, &at.y);
        windowed_.position = at;
    }
}

SdlWindow::Placement SdlWindow::placement() const
{
    Placement p = windowed_;
    p.fullscreen = fullscreen();
    return p;
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer)
    : window_(window), renderer_(renderer), drawer_(std::make_unique<SdlRenderer>(renderer))
{
}

SdlWindow::~SdlWindow()
{
    for (SDL_GameController* pad : pads_) {
        SDL_GameControllerClose(pad);
    }
    if (virtualPad_ != nullptr) {
        SDL_JoystickClose(virtualPad_);
    }
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    drawer_.reset();
    for (SDL_Texture* t : {barsMid_, barsSmall_}) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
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

bool SdlWindow::padButton(PadButton button, bool down)
{
    if (virtualPad_ == nullptr) {
        // A game controller of SDL's own making, plugged in as any other: a script's buttons
        // take the way a player's do, through SDL's controller events.
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
        desc.name = "Banana Racer script controller";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        virtualPad_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        if (virtualPad_ == nullptr) {
            return false;
        }
        // A trigger's axis at rest is at its lowest, not in the middle.
        SDL_JoystickSetVirtualAxis(virtualPad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        SDL_JoystickSetVirtualAxis(virtualPad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    }
    virtualPending_.emplace_back(button, down);
    return true;
}

void SdlWindow::feedVirtualPad()
{
    if (virtualPad_ == nullptr || pads_.empty()) {
        // Not opened as a controller yet: its first event comes with the plugging in.
        return;
    }
    // One change of each button a frame: SDL reports states, so a press and release set in
    // the same frame would never be seen.
    std::vector<PadButton> changed;
    std::size_t done = 0;
    for (; done < virtualPending_.size(); ++done) {
        const auto [button, down] = virtualPending_[done];
        if (std::find(changed.begin(), changed.end(), button) != changed.end()) {
            break;
        }
        changed.push_back(button);
        if (button == PadButton::LeftTrigger || button == PadButton::RightTrigger) {
            SDL_JoystickSetVirtualAxis(virtualPad_,
                                       button == PadButton::LeftTrigger
                                           ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                           : SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                       down ? 32767 : -32768);
        } else if (const int b = sdlButtonOf(button); b >= 0) {
            SDL_JoystickSetVirtualButton(virtualPad_, b, down ? 1 : 0);
        }
    }
    virtualPending_.erase(virtualPending_.begin(),
                          virtualPending_.begin() + static_cast<std::ptrdiff_t>(done));
}

DisplayEvents SdlWindow::pollEvents(Input& input)
{
    feedVirtualPad();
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
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            onController(e, input);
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
    if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        noteWindowedPlacement();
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
    // A mouse moved over the window hides the menus' focus; anything else only wakes the game.
    if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.xrel != 0 || e.motion.yrel != 0)) {
        input.notePointerMoved();
    } else {
        input.noteActivity();
    }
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
    const bool shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
    if (sym == SDLK_BACKSPACE && typing) {
        // Held backspace deletes on, as in any text field.
        input.pressKey(Key::Backspace);
        return;
    }
    if (e.key.repeat != 0) {
        // A held arrow or Tab walks on through the menus at the keyboard's own rate; every
        // other key counts once.
        if (!typing && (sym == SDLK_UP || sym == SDLK_DOWN || sym == SDLK_LEFT ||
                        sym == SDLK_RIGHT || sym == SDLK_TAB)) {
            input.keyDown(*keyOf(sym), shift);
        }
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
    if (const auto key = keyOf(sym)) {
        input.keyDown(*key, shift);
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
    drawBars(scene);
    SDL_RenderPresent(renderer_);
    needsRedraw_ = false;
}

SDL_Texture* SdlWindow::target(SDL_Texture*& texture, int w, int h)
{
    if (texture == nullptr) {
        texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (texture != nullptr) {
            // Scaled down and up again with linear filtering: that is the blur.
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
    }
    return texture;
}

void SdlWindow::drawBars(const Scene& scene)
{
    int ow = 0;
    int oh = 0;
    if (SDL_GetRendererOutputSize(renderer_, &ow, &oh) != 0 || ow <= 0 || oh <= 0) {
        return;
    }
    // The frame keeps its shape in the middle; what is left over either side is the bars.
    const double fit =
        std::min(static_cast<double>(ow) / kWidth, static_cast<double>(oh) / kHeight);
    const int fw = static_cast<int>(std::lround(kWidth * fit));
    const int fh = static_cast<int>(std::lround(kHeight * fit));
    if (fw >= ow - 1 && fh >= oh - 1) {
        return;
    }
    // The bars show the screen itself, blurred and dimmed, spread over the whole window: the
    // beach, the level screen's rays or the race's track go on past the frame's edges. The
    // blurred picture is made again a few times a second (it changes slowly) and when the
    // window changes size.
    const bool resized = ow != barsWidth_ || oh != barsHeight_;
    if (resized || barsAge_ == 0 || needsRedraw_) {
        SDL_Texture* frame = target(shotTarget_, kWidth, kHeight);
        SDL_Texture* mid = target(barsMid_, kWidth / 6, kHeight / 6);
        SDL_Texture* small = target(barsSmall_, kWidth / 30, kHeight / 30);
        if (frame == nullptr || mid == nullptr || small == nullptr) {
            return;
        }
        SDL_SetRenderTarget(renderer_, frame);
        drawer_->draw(scene);
        SDL_SetRenderTarget(renderer_, mid);
        SDL_RenderCopy(renderer_, frame, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, small);
        SDL_RenderCopy(renderer_, mid, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        barsWidth_ = ow;
        barsHeight_ = oh;
    }
    barsAge_ = (barsAge_ + 1) % kBarsRefreshFrames;
    if (barsSmall_ == nullptr) {
        return;
    }
    // Window pixels for the bars: no logical size while they are drawn.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetScale(renderer_, 1.0f, 1.0f);
    const double cover =
        std::max(static_cast<double>(ow) / kWidth, static_cast<double>(oh) / kHeight);
    const int cw = static_cast<int>(std::lround(kWidth * cover));
    const int ch = static_cast<int>(std::lround(kHeight * cover));
    const SDL_Rect whole{(ow - cw) / 2, (oh - ch) / 2, cw, ch};
    const int fx = (ow - fw) / 2;
    const int fy = (oh - fh) / 2;
    const std::array<SDL_Rect, 2> bars =
        fw < ow ? std::array<SDL_Rect, 2>{SDL_Rect{0, 0, fx, oh},
                                          SDL_Rect{fx + fw, 0, ow - fx - fw, oh}}
                : std::array<SDL_Rect, 2>{SDL_Rect{0, 0, ow, fy},
                                          SDL_Rect{0, fy + fh, ow, oh - fy - fh}};
    SDL_SetTextureColorMod(barsSmall_, 150, 150, 150);
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_RenderSetClipRect(renderer_, &bar);
            SDL_RenderCopy(renderer_, barsSmall_, nullptr, &whole);
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderSetLogicalSize(renderer_, kWidth, kHeight);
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

bool SdlWindow::windowManagerPresent()
{
#if BANANA_HAVE_X11
    // A bare X server (a kiosk, Xvfb) has no window manager to grant full screen: SDL would
    // then draw a screen-sized frame into the unchanged window, cropped and zoomed. A manager
    // announces itself on the root window.
    if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        ::Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            return false;
        }
        const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        bool present = false;
        if (check != None) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long after = 0;
            unsigned char* data = nullptr;
            present =
                XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                   XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
                items == 1;
            if (data != nullptr) {
                XFree(data);
            }
        }
        XCloseDisplay(display);
        return present;
    }
#endif
    // Wayland's compositor, and every other desktop SDL knows, manages its windows.
    return true;
}

void SdlWindow::coverDisplay()
{
    noteWindowedPlacement();
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(display, &bounds) != 0) {
        return;
    }
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, bounds.x, bounds.y);
    SDL_SetWindowSize(window_, bounds.w, bounds.h);
    coversDisplay_ = true;
}

void SdlWindow::toggleFullscreen()
{
    if (coversDisplay_) {
        // Back to the window it was.
        coversDisplay_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
        if (windowed_.position) {
            SDL_SetWindowPosition(window_, windowed_.position->x, windowed_.position->y);
        }
        needsRedraw_ = true;
        return;
    }
    if (fullscreen()) {
        SDL_SetWindowFullscreen(window_, 0);
    } else if (windowManagerPresent()) {
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Without a manager the window itself is made to cover the screen: the whole frame is
        // shown, letterboxed as on any screen.
        coverDisplay();
    }
    needsRedraw_ = true;
}

std::uint32_t SdlWindow::id() const
{
    return SDL_GetWindowID(window_);
}

bool SdlWindow::fullscreen() const
{
    return coversDisplay_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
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
