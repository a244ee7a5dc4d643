#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {
class AudioSource;
class Camera;
class Object;
class ParticleSystem;
class Text;
} // namespace platform

namespace scenery {

/// The show at the finish line: when the first rider finishes, confetti and fireworks burst on
/// both sides of the line; when the player is in a close finish (within 0.2 s of the winner, or
/// winning by less than that), the finish camera takes over, time runs at 1/40 for 2.25 s of
/// real time and the gap is shown in milliseconds. The race core reaches it through its helper
/// of scene objects.
///
/// Per race: armed by `setFirstFL(true)` at the level load; the first finisher plays the burst;
/// exactly one later finish with the player involved either starts the slow motion or disarms
/// it. The component's object must stay on: the sequence that ends the slow motion is its own.
/// A name kept from the original design: docs/names.md says what it is.
class RaceVisualEffectsManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// The slow motion's time scale.
    static constexpr float slowMotionTimeScale = 0.025f;
    /// The physics step after a slow motion, seconds.
    static constexpr float physicsStepAfterSlowMotion = 0.015f;
    /// Half the track's picture, world units: the main camera sees exactly this.
    static constexpr platform::Vec2 trackHalfSize{3.6f, 6.4f};
    /// The screen in interface units, for the finish camera's shape.
    static constexpr platform::Vec2 screenSize{720.0f, 1280.0f};

    /// Takes the particle systems of the two effect objects, the finish camera and the gap text.
    void start() override;

    /// Arms the finish effects for a new race (`_FL` true) and clears the comparison.
    void setFirstFL(bool _FL);
    /// Clears the comparison, leaving `firstFL` alone.
    void resetMetaEffectValues();
    /// A rider finished after `_timeRace` seconds of racing, worked out on the game's double
    /// clock; `_playerFL` if it is the player's. Returns true only for the first finisher.
    bool playMetaVisualParticleEffect(double _timeRace, bool _playerFL);
    /// Where a track puts the two finish-line effects and the finish camera (left, right,
    /// camera); the race hands its track's placing over, since the tracks live above scenery.
    using MetaPlacing =
        std::function<void(platform::Object*, platform::Object*, platform::Object*)>;
    /// Moves the two finish-line effects and the finish camera to the track's places; the
    /// camera then moves inwards as far as needed to keep its view on the track's picture.
    void setRaceInterfacePosition(const MetaPlacing& _placeOnTrack);

    /// The text of a gap: sign ("-" when the player won, "+" otherwise), "00:00:" and the
    /// whole milliseconds with at least three digits (a gap under 1 ms shows 001).
    static std::string timeDifferenceText(double _timeDifference, bool _playerFirstFL);
    /// Green when the player won, red otherwise.
    static platform::Color timeDifferenceColor(bool _playerFirstFL);

    bool getFirstFL() const { return firstFL; }
    bool getMetaCameraFL() const { return metaCameraFL; }
    bool getPlayerFL() const { return playerFL; }
    bool getPlayerFirstFL() const { return playerFirstFL; }
    double getTimeFirst() const { return timeFirst; }
    /// The gap of the comparison, seconds; 99 before one was made.
    double getTimeDifference() const { return timeDifference; }

    // Scene references, wired by the scene builder.
    /// The two finish-line effects: every particle system on them and below them plays.
    platform::Object* MetaParticleEffectLeftObj = nullptr;
    platform::Object* MetaParticleEffectRightObj = nullptr;
    /// The finish camera, off outside a slow motion.
    platform::Object* MetaCameraObj = nullptr;
    /// Shows the gap; shown with the finish camera.
    platform::Object* textTimeDifferenceaObj = nullptr;
    /// The race screen, hidden during a slow motion.
    platform::Object* RaceInterfaceObj = nullptr;
    platform::AudioSource* fireWorks01 = nullptr;

    /// Seconds a finish may trail the winner and still be close.
    float timeDelta = 0.2f;
    /// Seconds of game time the slow motion lasts (2.25 s of real time at its time scale).
    float timeMetaCameraLenght = 0.05625f;

  private:
    void metaCameraOn();
    void keepFinishViewOnTrack();
    void setTextTimeDifference();
    void playFinishLineEffect();

    std::vector<platform::ParticleSystem*> metaParticleEffectLeft;
    std::vector<platform::ParticleSystem*> metaParticleEffectRight;
    platform::Camera* metaCamera = nullptr;
    platform::Text* textTimeDifference = nullptr;
    bool firstFL = true;
    bool playerFL = false;
    bool metaCameraFL = true;
    bool playerFirstFL = false;
    /// Race times of the double clock, so the gap is one subtraction of exact values.
    double timeFirst = 0.0;
    double timeDifference = 99.0;
};

} // namespace scenery
