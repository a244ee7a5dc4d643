#pragma once

#include <cstdint>

namespace race {

/// A rider's nitro: fast taps build it up, a held or released touch lets it drain. Each change
/// of the turn flag within `stepTime` of the last counts one step up (at most `maxStep`); each
/// `stepTime` without one counts a step down. From `firstBoostStep` on, every step adds
/// `powerPerStep` to the base engine power.
class RiderNitro {
  public:
    /// Longest gap between two taps that still builds nitro, and the drain interval; seconds.
    static constexpr float stepTime = 0.125f;
    static constexpr std::int32_t maxStep = 10;
    /// The first step that adds power; the steps below only build up to it.
    static constexpr std::int32_t firstBoostStep = 6;
    static constexpr float powerPerStep = 0.015f;

    /// One frame's look at the turn flag (true while turning left) at game time `now` (seconds).
    void check(bool turnFL, double now);
    /// The engine power for the current step, from the base power.
    float enginePower(float basePower) const;
    std::int32_t step() const { return step_; }

  private:
    void stepUp(double now);
    void stepDown(double now);

    /// Game time of the last step, on the clock's own double seconds.
    double lastTime_ = 0.0;
    std::int32_t step_ = 0;
    /// The input seen by the previous check: true = not turning (not touching).
    bool releasedFL_ = true;
};

} // namespace race
