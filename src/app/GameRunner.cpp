#include "app/GameRunner.hpp"

#include "engine/ui/LayoutCheck.hpp"

#include "app/ScriptRunner.hpp"
#include "devices/sdl/AssetLoader.hpp"
#include "engine/ads/AdService.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Display.hpp"
#include "engine/render/FrameDigest.hpp"
#include "engine/replay/RaceRecorder.hpp"
#include "engine/services/GameServices.hpp"
#include "engine/store/KeyValueStore.hpp"
#include "engine/ui/EscapeControl.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSystem.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace app {

GameRunner::GameRunner(platform::EngineContext& context, platform::Display& display,
                       scene::GameSetup setup, float frameDt, Drawing drawing)
    : context_(context), display_(display), setup_(setup), frameDt_(frameDt), drawing_(drawing)
{
    if (context_.gameServices != nullptr) {
        // A result from the services' worker wakes a sleeping window at once.
        context_.gameServices->setResultSignal([&display] { display.wake(); });
    }
    build();
}

GameRunner::~GameRunner()
{
    if (context_.gameServices != nullptr) {
        context_.gameServices->setResultSignal({});
    }
}

void GameRunner::build()
{
    scene_.reset();
    scene_ = std::make_unique<platform::Scene>(context_);
    scene::buildGameScene(*scene_, setup_);
}

float measuredFrameSeconds(double seconds)
{
    return static_cast<float>(std::max(1.0, std::round(seconds * 1e6)) / 1e6);
}

void GameRunner::runFrame()
{
    if (!lastRealFrame_) {
        runFrameOf(frameDt_);
        return;
    }
    // As the window's loop: a stall moves the game on by a tenth of a second at most.
    const auto now = std::chrono::steady_clock::now();
    const double elapsed = std::chrono::duration<double>(now - *lastRealFrame_).count();
    lastRealFrame_ = now;
    runFrameOf(measuredFrameSeconds(std::min(elapsed, 0.1)));
    // Frames come no faster than the screen refreshes, as in the window's own loop.
    const double used =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - now).count();
    if (used < display_.refreshSeconds()) {
        display_.waitForInput(display_.refreshSeconds() - used);
    }
}

void GameRunner::setRealFrameTimes(bool on)
{
    if (on) {
        lastRealFrame_ = std::chrono::steady_clock::now();
    } else {
        lastRealFrame_.reset();
    }
}

void GameRunner::runFrameOf(float unscaledDt)
{
    platform::Input& input = scene_->input();
    input.beginFrame();
    // The window reports its own touch on every poll; a headless display reports none, so the
    // script's touch alone decides there, and a released script touch really lets go.
    input.setTouchHeld(false);
    // A window plays a script's controller through a virtual controller of SDL's, as a
    // player's; a headless run hands the buttons to the input below.
    std::erase_if(scriptedPad_, [this](const auto& press) {
        return display_.padButton(press.first, press.second);
    });
    const platform::DisplayEvents events = display_.pollEvents(input);
    if (rasteriseArt_) {
        const float wanted = platform::artScaleFor(display_.drawScale());
        if (wanted != artScale_) {
            artScale_ = wanted;
            rasteriseArt_(wanted);
        }
    }
    if (scriptedTouch_ || scriptedHeld_[static_cast<std::size_t>(platform::Key::Space)]) {
        // A held space bar is the touch, as in the window.
        input.setTouchHeld(true);
    }
    for (platform::Key k : scriptedKeys_) {
        input.keyDown(k);
    }
    scriptedKeys_.clear();
    for (const auto& [button, down] : scriptedPad_) {
        input.setPadButton(button, down);
    }
    scriptedPad_.clear();
    for (const platform::PointerEvent& e : scriptedPointer_) {
        input.addPointerEvent(e);
    }
    scriptedPointer_.clear();
    input.addTypedText(scriptedText_);
    scriptedText_.clear();
    if (scriptedActivity_) {
        input.noteActivity();
        scriptedActivity_ = false;
    }
    if (events.quit) {
        quit_ = true;
        return;
    }
    const platform::EscapeControl* front = platform::EscapeControl::front(*scene_);
    // In a race a controller's B is the touch like its other face buttons; Esc still pauses.
    const bool padBack =
        input.navPressed(platform::Nav::Back) && (front == nullptr || !front->steers);
    if (input.keyPressed(platform::Key::Escape) || padBack) {
        // The screen in front declares what Esc (and a controller's B) presses there (back,
        // continue, next…).
        platform::EscapeControl::press(*scene_);
    } else if (input.navPressed(platform::Nav::Pause) && front != nullptr && front->startPresses) {
        // A controller's Start pauses a race and continues it; the menus have no use for it.
        platform::EscapeControl::press(*scene_);
    }
    if (events.focusLost) {
        pressFirstShown({"pauseBtn"});
    }

    if (context_.gameServices != nullptr) {
        // Sign-in and score results reach the game here, on the main thread, once a frame.
        context_.gameServices->pump();
    }
    runSceneFrames(unscaledDt);
    if (context_.ads != nullptr) {
        // Video results reach the game here, on the main thread, between two frames.
        context_.ads->update(*scene_);
    }
    if (context_.audio != nullptr) {
        context_.audio->update(*scene_);
    }
    if (scene_->quitRequested()) {
        quit_ = true;
    }
    if (scene_->reloadRequested()) {
        platform::Log::line("scene reload...");
        if (context_.recorder != nullptr) {
            context_.recorder->abandon();
        }
        build();
    }
    drawnSinceFrame_ = false;
    // A held touch may be steering or holding a control down: keep the frames coming.
    changedLastFrame_ = scene_->input().touchHeld();
    if (drawing_ == Drawing::WhenChanged) {
        const std::uint64_t digest = platform::frameDigest(*scene_);
        if (digest != drawnDigest_ || display_.needsRedraw()) {
            draw();
            drawnDigest_ = digest;
            changedLastFrame_ = true;
        }
    }
}

void GameRunner::runSceneFrames(float unscaledDt)
{
    platform::Input& input = scene_->input();
    platform::RaceRecorder* recorder = context_.recorder;
    // Watched at double speed (or skipped to its end) a replay runs more than one of its frames
    // before the picture is drawn; paused or at half speed, frames that hold it still.
    const std::size_t frames = 1 + (recorder != nullptr ? recorder->extraFrames() : 0);
    for (std::size_t i = 0; i < frames; ++i) {
        if (i > 0) {
            if (recorder->playing() == nullptr || scene_->reloadRequested() ||
                scene_->quitRequested()) {
                break;
            }
            // The display frame's taps and keys were handled by its first scene frame.
            const bool held = input.touchHeld();
            input.beginFrame();
            input.setTouchHeld(held);
        }
        // A replay's race runs on its recorded frames and touches; every other race is
        // recorded.
        float dt = unscaledDt;
        bool touch = input.touchHeld();
        const bool ownAutopilot = context_.autopilot;
        bool autopilot = ownAutopilot;
        if (recorder != nullptr && recorder->beforeFrame(dt, touch, autopilot)) {
            input.setTouchHeld(touch);
            context_.autopilot = autopilot;
        }
        const float scaleAtStart = scene_->time().timeScale;
        scene_->runFrame(dt);
        if (recorder != nullptr) {
            recorder->afterFrame(*scene_, dt, scaleAtStart, input.touchHeld(), context_.autopilot);
        }
        context_.autopilot = ownAutopilot;
    }
}

void GameRunner::followArtScale(float current, std::function<void(float)> rasterise)
{
    artScale_ = current;
    rasteriseArt_ = std::move(rasterise);
}

void GameRunner::draw()
{
    display_.draw(*scene_);
    drawnSinceFrame_ = true;
    if (framesDrawn_++ == 0) {
        // How long a player waits for the first picture, as the process itself counts it
        // (every thread's CPU); start-up measurements read this line.
        const double cpu = static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
        char line[64];
        std::snprintf(line, sizeof line, "first frame drawn: %.3f s CPU", cpu);
        platform::Log::line(line);
        if (afterFirstFrame_) {
            std::function<void()> work = std::move(afterFirstFrame_);
            afterFirstFrame_ = {};
            work();
        }
    }
}

double GameRunner::secondsUntilNextFrame() const
{
    if (quit_ || changedLastFrame_) {
        return 0.0;
    }
    if (context_.ads != nullptr && context_.ads->isShowing()) {
        return 0.0;
    }
    if (context_.gameServices != nullptr && context_.gameServices->resultsWaiting()) {
        return 0.0;
    }
    double due = scene_->secondsUntilDue();
    if (context_.store != nullptr) {
        // A save file held by another program for long gets its notice on the screen.
        due = std::min(due, context_.store->secondsUntilNotice());
    }
    if (context_.audio != nullptr) {
        due = std::min(due, context_.audio->secondsUntilUpdate());
    }
    return due;
}

void GameRunner::pressFirstShown(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        std::string ignored;
        platform::Object* o = ScriptRunner::resolve(*scene_, name, ignored);
        if (o != nullptr && o->activeInHierarchy() && !platform::UiSystem::press(*o)) {
            return;
        }
    }
}

std::optional<std::string> GameRunner::press(platform::Object& object)
{
    // A scripted press stands for the player's tap: the screens see the player about.
    scriptedActivity_ = true;
    return platform::UiSystem::press(object);
}

void GameRunner::pressKey(platform::Key key)
{
    scriptedKeys_.push_back(key);
}

void GameRunner::holdKey(platform::Key key, bool down)
{
    bool& held = scriptedHeld_[static_cast<std::size_t>(key)];
    if (down && !held) {
        scriptedKeys_.push_back(key);
    }
    held = down;
}

void GameRunner::padButton(platform::PadButton button, bool down)
{
    scriptedPad_.emplace_back(button, down);
}

std::optional<std::string> GameRunner::screenshot(const std::string& path)
{
    if (!drawnSinceFrame_) {
        draw();
        // Drawn outside the frame's own check: the next frame is drawn again to be sure.
        drawnDigest_.reset();
    }
    return display_.screenshot(*scene_, path);
}

std::vector<std::string> GameRunner::layoutProblems()
{
    return platform::layoutProblems(
        *scene_, [this](const platform::Text& text) { return display_.textWidth(text); });
}

std::optional<std::string> GameRunner::textOf(const platform::Object& object) const
{
    if (const auto* text = object.get<platform::Text>()) {
        return text->text();
    }
    return std::nullopt;
}

} // namespace app
