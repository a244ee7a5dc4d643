#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EffectRandom.hpp"
#include "engine/core/Math.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {
class Object;
class Sprite;
class SpriteRenderer;
class SpriteSheet;
} // namespace platform

namespace scenery {

/// The old man beside the cave track: his eyes follow one rider (the player's first, later now
/// and then a computer rider, never the player again) and he blinks at random moments. Lives on
/// the root of the grandpa copy that the audience makes; runs by itself until the audience
/// destroys the copy.
///
/// Three cycles run on timed sequences of game time: eyelid steps of 0.04 s while a blink runs,
/// a blink timer (every second a 15% chance of a blink) and a target timer (every 5 s while the
/// player is watched, every 0.5 s once a computer rider is, each a one-in-four chance of a new
/// computer rider).
/// A name kept from the original design: docs/names.md says what it is.
class GrandpaManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Puts the sheet's pictures on the parts and collects the eyelid frames brQ1..brQ5.
    void attached() override;
    void start() override;
    /// Blink, look, target change, in that order.
    void frame() override;

    /// The race's riders, the player's last (not owned; valid until the race's tear-down, which
    /// also removes the grandpa). The player's rider is watched first.
    void setOpponent(const std::vector<platform::Object*>& _opponent);
    /// Turns the figure further by a random 0 to 10 degrees.
    void randomRotation();

    /// Where the eyes head for a rider at world position `_p`, in the figure's local space.
    static platform::Vec2 eyeTarget(platform::Vec3 _p);

    std::int32_t getTargetIndex() const { return targetIndex; }
    std::int32_t getBumniIndex() const { return bumniIndex; }
    bool getBlinkFL() const { return blinkFL; }
    std::int32_t getEyelidsFrameNr() const { return eyelidsFrameNr; }
    float getRandomTargetWaitTime() const { return randomTargetWaitTime; }
    platform::Vec3 getTargetEyePosition() const { return targetEyePosition; }

    // Scene data, set by the template.
    const platform::SpriteSheet* grandpaAtlas = nullptr;
    platform::Object* eyeBckrObj = nullptr;
    /// Parent of both pupils; it moves to look.
    platform::Object* eyesObj = nullptr;
    platform::Object* eyeLObj = nullptr;
    platform::Object* eyeRObj = nullptr;
    platform::Object* eyebrownLObj = nullptr;
    platform::Object* eyebrownRObj = nullptr;
    platform::Object* bodyObj = nullptr;
    platform::Object* eyelidsObj = nullptr;
    /// Units per second the eyes move.
    float eyeSpeed = 0.05f;

  private:
    /// His glances and blinks are his own: they never shift the race's random sequence.
    platform::EffectRandom random_;

    void startEyelidStep();
    void startBlinkTimer();
    void startTargetTimer();
    void lookAtTarget();

    platform::SpriteRenderer* eyelidsSR = nullptr;
    std::array<const platform::Sprite*, 5> eyelids{};
    std::int32_t eyelidsFrameNr = 0;
    std::int32_t eyelidsFrameDirection = 1;
    bool eyelidsAnimationFrameFL = true;
    bool randomBlinkFL = true;
    bool blinkFL = false;
    std::int32_t targetIndex = 0;
    std::int32_t bumniIndex = 0;
    std::vector<platform::Object*> opponent;
    float tmpEyePosX = 0.0f;
    float tmpEyePosY = 0.0f;
    float randomTargetWaitTime = 5.0f;
    float maxEyeDistanceDelta = 0.0f;
    bool randomTargetFL = true;
    platform::Vec3 targetEyePosition;
};

} // namespace scenery
