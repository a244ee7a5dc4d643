#include "app/GameRunner.hpp"

#include "app/ScriptRunner.hpp"
#include "platform/ads/AdService.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/Display.hpp"
#include "platform/services/GameServices.hpp"
#include "platform/ui/EscapeControl.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiSystem.hpp"

namespace app {

GameRunner::GameRunner(platform::EngineContext& context, platform::Display& display,
                       scene::GameSetup setup, float frameDt, bool drawEveryFrame)
    : context_(context), display_(display), setup_(setup), frameDt_(frameDt),
      drawEveryFrame_(drawEveryFrame)
{
    build();
}

GameRunner::~GameRunner() = default;

void GameRunner::build()
{
    scene_.reset();
    scene_ = std::make_unique<platform::Scene>(context_);
    scene::buildGameScene(*scene_, setup_);
}

void GameRunner::runFrame()
{
    runFrameOf(frameDt_);
}

void GameRunner::runFrameOf(float unscaledDt)
{
    platform::Input& input = scene_->input();
    input.beginFrame();
    // The window reports its own touch on every poll; a headless display reports none, so the
    // script's touch alone decides there, and a released script touch really lets go.
    input.setTouchHeld(false);
    const platform::DisplayEvents events = display_.pollEvents(input);
    if (scriptedTouch_) {
        input.setTouchHeld(true);
    }
    for (platform::Key k : scriptedKeys_) {
        input.pressKey(k);
    }
    scriptedKeys_.clear();
    for (const platform::PointerEvent& e : scriptedPointer_) {
        input.addPointerEvent(e);
    }
    scriptedPointer_.clear();
    input.addTypedText(scriptedText_);
    scriptedText_.clear();
    if (events.quit) {
        quit_ = true;
        return;
    }
    if (input.keyPressed(platform::Key::Escape)) {
        // The screen in front declares what Esc presses there (back, continue, next…).
        platform::EscapeControl::press(*scene_);
    }
    if (events.focusLost) {
        pressFirstShown({"pauseBtn"});
    }

    if (context_.gameServices != nullptr) {
        // Sign-in and score results reach the game here, on the main thread, once a frame.
        context_.gameServices->pump();
    }
    scene_->runFrame(unscaledDt);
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
        build();
    }
    drawnSinceFrame_ = false;
    if (drawEveryFrame_) {
        display_.draw(*scene_);
        drawnSinceFrame_ = true;
    }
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
    return platform::UiSystem::press(object);
}

void GameRunner::pressKey(platform::Key key)
{
    scriptedKeys_.push_back(key);
}

std::optional<std::string> GameRunner::screenshot(const std::string& path)
{
    if (!drawnSinceFrame_) {
        display_.draw(*scene_);
        drawnSinceFrame_ = true;
    }
    return display_.screenshot(*scene_, path);
}

std::optional<std::string> GameRunner::textOf(const platform::Object& object) const
{
    if (const auto* text = object.get<platform::Text>()) {
        return text->text();
    }
    return std::nullopt;
}

} // namespace app
