#include "app/WindowLoop.hpp"

#include "app/GameRunner.hpp"
#include "app/ScriptRunner.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiSystem.hpp"
#include "screens/StoreNoticeManager.hpp"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace app {

namespace {

/// A page has no program folder to look beside: the web build packs the assets at /assets of its
/// file system (cmake/Web.cmake), and says so before main looks for them.
const bool assetsNamed = [] {
    setenv("BANANA_ASSETS", "/assets", 0);
    return true;
}();

/// The runner the page's animation frames drive; it lives for the whole page.
GameRunner* running = nullptr;
double lastFrameMs = 0.0;
bool firstFrameShown = false;

void frame()
{
    const double now = emscripten_get_now();
    float dt = static_cast<float>((now - lastFrameMs) / 1000.0);
    lastFrameMs = now;
    // A tab in the background gets no frames: its first frame back is capped like a stall.
    dt = std::min(dt, 0.1f);
    running->runFrameOf(dt > 0.0f ? dt : running->frameDt());
    if (!firstFrameShown) {
        // The page's loading card comes off once the game's first picture is on the canvas.
        firstFrameShown = true;
        EM_ASM({
            if (Module.onGameReady)
                Module.onGameReady();
        });
    }
    if (running->quitRequested()) {
        // A page cannot close itself: stop the frames and let the page offer a fresh start.
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.onGameQuit)
                Module.onGameQuit();
        });
    }
}

} // namespace

void playInWindow(GameRunner& runner)
{
    running = &runner;
    lastFrameMs = emscripten_get_now();
    // Frames follow the browser's animation frames (the display's refresh). The call never
    // returns: it leaves main by a JavaScript exception, so nothing on main's stack is destroyed
    // and everything the runner uses stays there. But the calls it unwinds through give their
    // stack back on the way (emscripten's exception wrappers restore the stack pointer), and the
    // next frame's calls would be made over those objects: the page moves the stack pointer back
    // below them once main has been left (Module.gameStackTop, web/index.html's postRun).
    EM_ASM({ Module.gameStackTop = stackSave(); });
    emscripten_set_main_loop(frame, 0, 1);
}

} // namespace app

// The page's window into the running game, for its browser test and its benchmark: the state
// of a scene object by name (as scripts name them) and a stored number.
extern "C" {

/// "active pressable x y rotation": whether the object is active in the hierarchy, whether a tap at
/// its centre would reach its control now, and that centre in interface units (origin at the
/// centre, y up; world units for an object outside the interface) and its rotation in degrees;
/// "missing" when there is none.
EMSCRIPTEN_KEEPALIVE const char* banana_web_query(const char* name)
{
    static std::string answer;
    if (app::running == nullptr) {
        answer = "missing";
        return answer.c_str();
    }
    platform::Scene& scene = app::running->scene();
    std::string ignored;
    platform::Object* object = app::ScriptRunner::resolve(scene, name, ignored);
    if (object == nullptr) {
        answer = "missing";
        return answer.c_str();
    }
    const platform::Vec3 p = object->position();
    float x = p.x;
    float y = p.y;
    bool pressable = false;
    const platform::Canvas* canvas = platform::Canvas::of(*object);
    if (auto* control = object->get<platform::Selectable>(); control != nullptr && canvas) {
        const platform::Vec2 centre = control->canvasCentre(*canvas);
        x = centre.x;
        y = centre.y;
        const platform::Widget* hit = platform::UiSystem::hitTest(scene, centre);
        pressable = object->activeInHierarchy() && canvas->shown() && control->interactable() &&
                    hit != nullptr && platform::UiSystem::controlOf(*hit) == control;
    }
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%d %d %.2f %.2f %.2f",
                  object->activeInHierarchy() ? 1 : 0, pressable ? 1 : 0, static_cast<double>(x),
                  static_cast<double>(y), static_cast<double>(object->rotation()));
    answer = buffer;
    return answer.c_str();
}

/// The text shown on the object; empty when it has none.
EMSCRIPTEN_KEEPALIVE const char* banana_web_text(const char* name)
{
    static std::string answer;
    answer.clear();
    if (app::running != nullptr) {
        std::string ignored;
        if (platform::Object* object =
                app::ScriptRunner::resolve(app::running->scene(), name, ignored)) {
            answer = app::running->textOf(*object).value_or("");
        }
    }
    return answer.c_str();
}

/// A picture the page loaded into a texture after its frame was drawn: the next frame is drawn
/// again, even when nothing else changed.
EMSCRIPTEN_KEEPALIVE void banana_web_redraw()
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&event);
}

/// The page is hidden, turned sideways or covered (`shown` 0), or back (1): the game takes it as
/// the window losing or regaining focus, so a race pauses as it does on the desktop. The frame
/// runs at once, since a hidden page gets no more frames.
EMSCRIPTEN_KEEPALIVE void banana_web_focus(int shown)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = shown != 0 ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&event);
    if (app::running != nullptr && shown == 0 && !app::running->quitRequested()) {
        app::frame();
    }
}

/// Shows the store notice with `message` (the page's save cannot reach the browser's storage):
/// 1 when the notice is up.
EMSCRIPTEN_KEEPALIVE int banana_web_store_notice(const char* message)
{
    if (app::running == nullptr) {
        return 0;
    }
    std::string ignored;
    platform::Object* object =
        app::ScriptRunner::resolve(app::running->scene(), "StoreNoticeInterface", ignored);
    auto* notice = object != nullptr ? object->get<screens::StoreNoticeManager>() : nullptr;
    if (notice == nullptr) {
        return 0;
    }
    platform::Log::line(std::string("save store: ") + message);
    notice->show(message);
    return 1;
}

/// Presses the button on the object as a tap would; 1 when it was pressed.
EMSCRIPTEN_KEEPALIVE int banana_web_press(const char* name)
{
    if (app::running == nullptr) {
        return 0;
    }
    std::string ignored;
    platform::Object* object = app::ScriptRunner::resolve(app::running->scene(), name, ignored);
    return object != nullptr && !app::running->press(*object) ? 1 : 0;
}

/// The player's rider steers itself (1) or by the touch again (0), as the scripts' autopilot:
/// for the benchmark's full race.
EMSCRIPTEN_KEEPALIVE void banana_web_autopilot(int on)
{
    if (app::running != nullptr) {
        app::running->setAutopilot(on != 0);
    }
}

/// Stores `value` under `key` through the store's own write path (a commit the page then
/// writes out): for the browser test of failing write-outs.
EMSCRIPTEN_KEEPALIVE void banana_web_store_int(const char* key, int value)
{
    if (app::running != nullptr) {
        app::running->scene().store().setInt(key, value);
    }
}

/// The stored int under `key`, or `fallback` when there is none.
EMSCRIPTEN_KEEPALIVE int banana_web_stored_int(const char* key, int fallback)
{
    if (app::running == nullptr) {
        return fallback;
    }
    return app::running->scene().store().getInt(key, fallback);
}

/// "streaming gain song": whether the song asked for is being decoded and played (1 or 0), the
/// music bus's gain in force, and the song's file name (empty when none is asked for).
EMSCRIPTEN_KEEPALIVE const char* banana_web_music()
{
    static std::string answer;
    const platform::AudioDevice* audio =
        app::running != nullptr ? app::running->scene().context().audio : nullptr;
    if (audio == nullptr) {
        answer = "0 0 ";
        return answer.c_str();
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d %.3f ", audio->musicStreaming() ? 1 : 0,
                  static_cast<double>(audio->musicGain()));
    answer = buffer + audio->musicFile().filename().string();
    return answer.c_str();
}

} // extern "C"
