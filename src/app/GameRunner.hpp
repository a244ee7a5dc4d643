#pragma once

#include "app/ScriptHost.hpp"
#include "engine/core/Scene.hpp"
#include "scene/GameSceneBuilder.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Display;
} // namespace platform

namespace app {

/// Runs the game frame by frame: reads the display's input, runs the scene, mixes the sound,
/// draws, and rebuilds the scene when the game asks for a reload. It is also what scripted runs
/// drive.
class GameRunner : public ScriptHost {
  public:
    /// When frames are drawn.
    enum class Drawing {
        /// Only for screenshots (headless runs).
        ForScreenshots,
        /// When the picture would differ from the one last drawn, or the display lost it (the
        /// window): a screen at rest is not drawn again.
        WhenChanged,
    };

    /// `context` and `display` must outlive the runner.
    GameRunner(platform::EngineContext& context, platform::Display& display, scene::GameSetup setup,
               float frameDt, Drawing drawing);
    ~GameRunner() override;

    void runFrame() override;
    /// Runs a frame of the given unscaled duration (the window's loop measures it).
    void runFrameOf(float unscaledDt);
    /// Whether the last frame was drawn.
    bool lastFrameDrawn() const { return drawnSinceFrame_; }
    /// Frames drawn since the runner was made (screenshots not counted).
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    void setDrawing(Drawing drawing) { drawing_ = drawing; }
    /// How long the game may wait for its next frame, in unscaled seconds: 0 when the next
    /// frame is wanted at the display's next refresh (the picture just changed, something is
    /// playing or moving, a sound or a worker's result wants handling); the time to the
    /// earliest timed step or music refill otherwise; infinity when only input can change
    /// anything.
    double secondsUntilNextFrame() const;
    platform::Display& display() { return display_; }
    /// Follows the display's size: when the art scale it wants (`platform::artScaleFor` of
    /// its draw scale) is no longer `current`, `rasterise` is called with the new one before
    /// the frame runs (a window grown past the 720 x 1280 interface, or shrunk back).
    void followArtScale(float current, std::function<void(float)> rasterise);
    /// Called once, right after the first frame is on the display (drawn and presented): work
    /// the first picture does not need waits until the player already sees the game.
    void afterFirstFrame(std::function<void()> work) { afterFirstFrame_ = std::move(work); }
    float frameDt() const override { return frameDt_; }
    platform::Scene& scene() override { return *scene_; }
    bool quitRequested() const override { return quit_; }

    std::optional<std::string> press(platform::Object& object) override;
    void setTouch(bool held) override { scriptedTouch_ = held; }
    void pressKey(platform::Key key) override;
    void holdKey(platform::Key key, bool down) override;
    void padButton(platform::PadButton button, bool down) override;
    void pointer(platform::PointerEvent event) override { scriptedPointer_.push_back(event); }
    void typeText(const std::string& text) override { scriptedText_ += text; }
    void setAutopilot(bool on) override { context_.autopilot = on; }
    void setRealFrameTimes(bool on) override;
    std::optional<std::string> screenshot(const std::string& path) override;
    std::vector<std::string> layoutProblems() override;
    std::optional<std::string> textOf(const platform::Object& object) const override;

  private:
    void build();
    void draw();
    /// The scene's frame (or a replay's frames, as its speed asks) with the recorder around it.
    void runSceneFrames(float unscaledDt);
    /// Esc presses the first shown control of the list (pause, continue, back, next, the
    /// tutorial's pages); losing focus presses pause.
    void pressFirstShown(std::initializer_list<const char*> names);

    platform::EngineContext& context_;
    platform::Display& display_;
    scene::GameSetup setup_;
    float frameDt_;
    Drawing drawing_;
    std::unique_ptr<platform::Scene> scene_;
    bool scriptedTouch_ = false;
    std::vector<platform::Key> scriptedKeys_;
    /// Keys a script holds down (`key-down`) until it lets go (`key-up`).
    bool scriptedHeld_[static_cast<std::size_t>(platform::Key::Count)] = {};
    /// A script's controller buttons, in order, for the next frame.
    std::vector<std::pair<platform::PadButton, bool>> scriptedPad_;
    std::vector<platform::PointerEvent> scriptedPointer_;
    std::string scriptedText_;
    bool scriptedActivity_ = false;
    float artScale_ = 1.0f;
    std::function<void(float)> rasteriseArt_;
    std::function<void()> afterFirstFrame_;
    bool drawnSinceFrame_ = false;
    /// The last frame changed the picture (or input arrived): the next one likely moves on.
    bool changedLastFrame_ = true;
    std::uint64_t framesDrawn_ = 0;
    /// The digest of the picture last drawn on the display; none before the first frame and
    /// after a screenshot drew outside the frame's own check.
    std::optional<std::uint64_t> drawnDigest_;
    bool quit_ = false;
    /// Set while frames take their real length (`setRealFrameTimes`): when the last one began.
    std::optional<std::chrono::steady_clock::time_point> lastRealFrame_;
};

/// A measured frame length as the window's loop hands it on: whole microseconds (no clock
/// is finer where it counts, and a race's recording keeps them in a couple of bytes each).
float measuredFrameSeconds(double seconds);

} // namespace app
