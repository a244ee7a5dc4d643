#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EffectRandom.hpp"

#include <array>
#include <memory>
#include <vector>

namespace platform {
class AudioClip;
class AudioSource;
} // namespace platform

namespace scenery {

/// A rider's engine. Not a looped recording: single valve strokes played one after another on a
/// small ring of sources, so that stroke rate, pitch and loudness follow the ride. Riding
/// straight revs the engine up (strokes come faster, higher and louder); every change of
/// steering direction drops the revs again. Lives on the rider's engine sound object; the rider
/// calls it every frame while race sounds are on.
/// A name kept from the original design: docs/names.md says what it is.
class AudioMotorManager : public platform::Component {
  public:
    /// Deals a stroke clip to each source and gives them the engine's volume and roll-off.
    void attached() override;
    void start() override;

    /// One engine step: plays the next stroke when the interval has passed; true when it did.
    /// `_hwMn`: seconds since the rider last changed its steering direction; `_motorEnginePower`:
    /// the rider's engine power (2 for the player's base engine, up to 4.25 fully upgraded).
    bool checkAudioMotor(float _hwMn, float _motorEnginePower);
    /// The engine step while the rider waits on the grid: the engine catches at a random moment,
    /// then idles.
    void audioMotorBeforeStartRace(float _motorEnginePower);
    /// From now on strokes play at a fifth of their volume (the rider has finished).
    void setEndRaceAudioVolume();

    // Scene data, set by the scene builder.
    /// The valve-stroke clips.
    std::vector<std::shared_ptr<const platform::AudioClip>> soundsMotor;
    /// The ring of sources that play the strokes, at most 4; owned by the scene.
    std::vector<platform::AudioSource*> valvesMotor;

    // State.
    /// Number of clips and of sources, taken at start.
    int soundsMotorLenght = 0;
    int valvesMotorLenght = 0;
    /// The source that plays the next stroke.
    int actualValveNr = 0;
    /// The clip dealt to each source.
    std::array<int, 4> randomIntArr{};
    /// Base interval between strokes, seconds.
    float timeOneTick = 0.06f;
    /// The interval in force, seconds.
    float timeOneTickTmp = 0.0f;
    /// Game time of the last stroke, seconds.
    double timeTmpDelta = 0.0;
    /// Game time of the last check, seconds.
    double timeTmp = 0.0;
    /// Volume given to every source at start.
    float defaultVolume = 0.3f;
    /// The rider has finished its race: strokes at a fifth of their volume.
    bool endRaceFL = false;
    /// The engine has caught before the start.
    bool startEngineSoundFL = false;

  private:
    /// The engine's own draws (clip choice, the moment it catches): they never move the race.
    platform::EffectRandom random_;
};

} // namespace scenery
