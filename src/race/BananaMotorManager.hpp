#pragma once

#include "engine/core/Random.hpp"

namespace race {

/// The driving values of one rider: engine power and speed limit, turning speed, aim
/// hysteresis (`inertia`) and aim position across a sensor (`skill`). Power, turning speed,
/// inertia and skill each move towards a target at `changeFactorTime` units per second,
/// frame by frame, so nitro and the values re-rolled at the finish take effect gradually.
///
/// A plain record owned by its rider, with no engine callbacks: the rider passes in the
/// frame's scaled duration. The physics step reads `enginePower`, `maxSpeed`,
/// `maxAngularSpeed` and `angularTurnRightFactor`; the nitro writes `enginePowerChange`; the
/// aim step reads `skill` and `inertia`.
/// A name kept from the original design: docs/names.md says what it is.
class BananaMotorManager {
  public:
    /// `_engPwr` is the target power (and first speed limit), `_angSpd` the target turning
    /// speed in degrees per second, `_skillMin`/`_skillMax` the bounds of a random skill.
    /// `random` is the run's generator, which the motor's draws (inertia, skill, the finish
    /// values) take from.
    BananaMotorManager(platform::Random& random, float _engPwr, float _angSpd, float _skillMin,
                       float _skillMax);

    /// One frame of movement of every value whose flag is set: power, inertia, skill, turning
    /// speed, in that order; each flag becomes whether its value is still moving.
    void checkMotorChanges(float frameDt);
    /// One step of `enginePower` towards `enginePowerChange`; `maxSpeed` follows. True while
    /// moving.
    bool checkEnginePower(float frameDt);
    /// One step of `inertia` towards `inertiaChange`; true while moving.
    bool checkInertia(float frameDt);
    /// One step of `skill` towards `skillChange`; true while moving.
    bool checkSkill(float frameDt);
    /// One step of `maxAngularSpeed` towards `maxAngularSpeedChange`; true while moving.
    bool checkMaxAngularSpeed(float frameDt);

    /// A random inertia between its bounds, then drifting back to its target.
    void randomInertia();
    /// A random skill between its bounds (which may come in either order).
    void randomSkill();
    /// The values of a rider past the finish: looser aim, slower turns, and from the second
    /// call on a random lower power; sets all four movement flags.
    void randomEndRaceMotorValues();
    /// `changeTime` for a frame of `frameDt` seconds.
    void countChangeTime(float frameDt);

    void setEndRaceFL(bool _flag);
    bool getEndRaceFL() const;

    float enginePower = 3.0f;
    float enginePowerChange;
    float maxSpeed;
    float maxAngularSpeed = 150.0f;
    float maxAngularSpeedChange;
    float angularTurnRightFactor = 0.85f;
    float inertia = 15.0f;
    float inertiaChange = 15.0f;
    float inertiaMin = 2.5f;
    float inertiaMax = 17.5f;
    float skill = 0.15f;
    float skillChange = 0.15f;
    float skillMin;
    float skillMax;
    bool enginePowerChangeFL = true;
    bool inertiaChangeFL = false;
    bool skillChangeFL = false;
    bool maxAngularSpeedChangeFL = true;
    bool endRaceFL = false;
    /// Rate of all four movements, units per second.
    float changeFactorTime = 1.0f;
    /// The last movement step: `changeFactorTime` × the frame's duration.
    float changeTime = 0.0f;

  private:
    /// Moves `value` one step towards `target`; true while it has not arrived.
    bool moveTowards(float& value, float target, float frameDt);

    platform::Random* random_ = nullptr;
};

} // namespace race
