#pragma once

#include "engine/core/Component.hpp"

namespace platform {
class Object;
class RaceRecorder;
} // namespace platform

namespace race {

/// The replay's controls on the race screen: pause, 0.5 x, 1 x, 2 x and back (to the end card,
/// which then shows the recorded result). Shown only while a recording plays, in place of the
/// race's own pause button; they set the speed the frame loop plays the recording at.
class ReplayControlsManager : public platform::Component {
  public:
    void references(platform::References& refs) const override;
    /// Shows the controls while a recording plays and hides the race's pause button then.
    void frame() override;

    void pauseBtn();
    void halfBtn();
    void normalBtn();
    void doubleBtn();
    /// Runs the rest of the recording at once: the end card comes up with its result.
    void backBtn();

    // Scene references, wired by the scene builder.
    platform::Object* controlsObj = nullptr;
    platform::Object* pauseBtnObj = nullptr;
    /// The caption of the replay's pause button: "II" while it plays, ">" while paused.
    platform::Object* pauseTextObj = nullptr;

  private:
    void showSpeed(const platform::RaceRecorder& recorder);
    bool shown = false;
};

} // namespace race
