#pragma once

#include "app/ScriptHost.hpp"
#include "platform/core/Scene.hpp"
#include "scene/GameSceneBuilder.hpp"

#include <memory>

namespace platform {
class Display;
} // namespace platform

namespace app {

/// Runs the game frame by frame: reads the display's input, runs the scene, mixes the sound,
/// draws, and rebuilds the scene when the game asks for a reload. It is also what scripted runs
/// drive.
class GameRunner : public ScriptHost {
  public:
    /// `context` and `display` must outlive the runner; `drawEveryFrame` is false in headless
    /// runs, which draw only for screenshots.
    GameRunner(platform::EngineContext& context, platform::Display& display, scene::GameSetup setup,
               float frameDt, bool drawEveryFrame);
    ~GameRunner() override;

    void runFrame() override;
    /// Runs a frame of the given unscaled duration (the window's loop measures it).
    void runFrameOf(float unscaledDt);
    float frameDt() const override { return frameDt_; }
    platform::Scene& scene() override { return *scene_; }
    bool quitRequested() const override { return quit_; }

    std::optional<std::string> press(platform::Object& object) override;
    void setTouch(bool held) override { scriptedTouch_ = held; }
    void pressKey(platform::Key key) override;
    void pointer(platform::PointerEvent event) override { scriptedPointer_.push_back(event); }
    void typeText(const std::string& text) override { scriptedText_ += text; }
    void setAutopilot(bool on) override { context_.autopilot = on; }
    std::optional<std::string> screenshot(const std::string& path) override;
    std::optional<std::string> textOf(const platform::Object& object) const override;

  private:
    void build();
    /// Esc presses the first shown control of the list (pause, continue, back, next, the
    /// tutorial's pages); losing focus presses pause.
    void pressFirstShown(std::initializer_list<const char*> names);

    platform::EngineContext& context_;
    platform::Display& display_;
    scene::GameSetup setup_;
    float frameDt_;
    bool drawEveryFrame_;
    std::unique_ptr<platform::Scene> scene_;
    bool scriptedTouch_ = false;
    std::vector<platform::Key> scriptedKeys_;
    std::vector<platform::PointerEvent> scriptedPointer_;
    std::string scriptedText_;
    bool drawnSinceFrame_ = false;
    bool quit_ = false;
};

} // namespace app
