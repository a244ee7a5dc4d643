#pragma once

#include "engine/replay/RaceRecording.hpp"

#include <functional>
#include <optional>
#include <string>

namespace platform {

class Scene;

/// Records every race and plays recordings back. Owned by the application and reached through
/// the `EngineContext`, so it outlives a scene reload.
///
/// The race manager calls `levelLoaded` at the level load and `raceStarted` when the riders are
/// switched on; the race calls `endCardShown` when the end card opens. The frame loop calls
/// `beforeFrame` (which, during a replay, hands it the recorded frame length and touch) and
/// `afterFrame`. A race's frames are counted from the frame after the start frame, so the menus
/// and the countdown before it may run at any pace: the generator and the physics step's
/// leftover are put back at the start.
class RaceRecorder {
  public:
    /// How a replay is watched: paused, half, normal or double speed, or run to its end card at
    /// once (leaving it early: the card then shows its recorded result).
    enum class Speed { Paused, Half, Normal, Double, ToTheEnd };

    /// The game version stamped on every recording.
    std::string version;
    /// Called with each finished race's recording (to keep it, to write the --record file).
    std::function<void(const RaceRecording&)> onRecorded;

    /// Plays `recording` at the next level load instead of recording one.
    void play(RaceRecording recording);
    /// The recording being played (from its load until its last frame); null otherwise.
    const RaceRecording* playing() const;
    /// The last finished race's recording (not a replay's), if any; kept once the whole field
    /// is in or the race is left.
    const std::optional<RaceRecording>& lastRecorded() const { return last_; }
    /// Whether the race on now can be watched again once it is left: its end card showed while
    /// it was recorded (or played), or one was kept before.
    bool hasRace() const { return cardShown_ || mode_ == Mode::Playing || last_.has_value(); }

    /// The level load: a replay puts the generator back as it stood at its load and returns the
    /// recording (the race then reads its settings from it); a race being recorded gets
    /// `header` (version, track, level, settings) and the generator's state, and null is
    /// returned.
    /// `random` is the run's generator.
    const RaceRecording* levelLoaded(RaceRecording header, Random& random);
    /// The riders are switched on.
    void raceStarted(Random& random);
    /// The end card opens with the player's result (seconds of game time).
    void endCardShown(std::int32_t place, double raceSeconds, double bestLapSeconds);
    /// Every rider has finished: the recording ends with this frame. (Frames after the end card
    /// are kept until then, so the riders behind the player finish as they did.)
    void everyoneFinished();
    /// The race was torn down (a restart, a reload, back to the menus): a recording whose card
    /// has shown is kept as it stands, one left before it is dropped.
    void abandon();

    /// Before a frame: during a replay's race, the recorded frame's unscaled length, touch and
    /// autopilot replace the frame's own; false when nothing is replaced. `timeScale` is the
    /// scene's at the beginning of the frame.
    bool beforeFrame(float& unscaledDt, bool& touch, bool& autopilot);
    /// After the frame has run with `unscaledDt`, `touch` and `autopilot` (as the race saw
    /// them), and the time scale it began with.
    void afterFrame(Scene& scene, float unscaledDt, float timeScale, bool touch, bool autopilot);

    /// Whether the last replay to reach its end card showed the recorded result; nothing
    /// before any has.
    std::optional<bool> replayMatched() const { return replayMatched_; }

    /// Replay controls. Paused, a display frame runs a frame that holds the race still (no time
    /// passes, the touch stays as it was); at half speed every other one does; at double speed a
    /// display frame runs two recorded frames. Back to normal at every level load.
    Speed speed() const { return speed_; }
    void setSpeed(Speed speed) { speed_ = speed; }
    /// How many more scene frames than one the frame loop runs in this display frame.
    std::size_t extraFrames() const;

  private:
    void keep();
    enum class Mode { Idle, Recording, Playing };
    Mode mode_ = Mode::Idle;
    RaceRecording current_;
    std::optional<RaceRecording> armed_;
    std::optional<RaceRecording> last_;
    bool startedThisFrame_ = false;
    bool started_ = false;
    bool endedThisFrame_ = false;
    bool cardShown_ = false;
    std::size_t cursor_ = 0;
    /// Display frames run at half speed, to hold every other one.
    std::uint64_t halfTicks_ = 0;
    bool lastTouch_ = false;
    bool lastAutopilot_ = false;
    Speed speed_ = Speed::Normal;
    std::optional<bool> replayMatched_;
};

} // namespace platform
