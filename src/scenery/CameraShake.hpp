#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <functional>

namespace platform {
class Camera;
}

namespace scenery {

/// The race camera's jolt when the player's rider crashes hard: a short shake, strongest at the
/// hit and gone within `shakeSeconds`, kicked along the hit's direction with a smaller wobble
/// across it. While it shakes the camera zooms in by just as much as the shake moves it, so the
/// edge of the track picture never shows. Lives on the main camera; the player's rider reports
/// its contacts. The shake follows scaled game time (a pause holds it) and draws no random
/// numbers, so it changes nothing of a race but the picture.
class CameraShake : public platform::Component {
  public:
    /// A contact of the player's rider at this relative speed or more (world units per second)
    /// is a hard crash: the speed above which a contact throws sparks, more than the base
    /// engine's top speed of 2, so scraping a barrier at full speed does not shake the screen
    /// but a head-on hit or being rammed does.
    static constexpr float hardCrashSpeed = 2.25f;
    /// How long a shake lasts, in seconds of game time.
    static constexpr float shakeSeconds = 0.4f;
    /// How far the camera is thrown at a hard crash's threshold and at most, in world units
    /// (100 pixels of the track picture each, 50 on a phone's 360-pixel-wide screen).
    static constexpr float smallestThrow = 0.18f;
    static constexpr float largestThrow = 0.28f;

    /// Remembers where the camera rests.
    void start() override;
    void frame() override;
    bool needsFrames() const override { return left_ > 0.0f; }

    /// A contact of the player's rider at `relativeSpeed`, `normal` pointing from the rider to
    /// what it hit. Logs "hard crash: S" at or above `hardCrashSpeed` and then shakes, when the
    /// screen-shake option is on; true when it shakes.
    bool hardCrash(float relativeSpeed, platform::Vec2 normal);
    /// Seconds of shaking left.
    float shakeLeft() const { return left_; }

    /// The screen-shake option, set by the scene builder; unset means on.
    std::function<bool()> shakeOn;

  private:
    void place(float elapsed);

    platform::Camera* camera_ = nullptr;
    platform::Vec3 home_;
    float homeHalfHeight_ = 0.0f;
    platform::Vec2 direction_{1.0f, 0.0f};
    float throw_ = 0.0f;
    float left_ = 0.0f;
};

} // namespace scenery
