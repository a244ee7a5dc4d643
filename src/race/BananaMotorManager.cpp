/*
 * Moves a rider's power, inertia, skill and turning speed towards their targets at a steady rate.
 * Each value has a flag; `checkMotorChanges` steps the flagged ones and stores the step's answer
 * back in the flag, so a value that has arrived rests until its flag is raised again. The random
 * draws overwrite the present values, not the targets.
 */
#include "race/BananaMotorManager.hpp"

#include "engine/core/Random.hpp"

namespace race {

BananaMotorManager::BananaMotorManager(platform::Random& random, float _engPwr, float _angSpd,
                                       float _skillMin, float _skillMax)
    : enginePowerChange(_engPwr), maxSpeed(_engPwr), maxAngularSpeedChange(_angSpd),
      skillMin(_skillMin), skillMax(_skillMax)
{
    random_ = &random;
}

void BananaMotorManager::checkMotorChanges(float frameDt)
{
    if (enginePowerChangeFL) {
        enginePowerChangeFL = checkEnginePower(frameDt);
    }
    if (inertiaChangeFL) {
        inertiaChangeFL = checkInertia(frameDt);
    }
    if (skillChangeFL) {
        skillChangeFL = checkSkill(frameDt);
    }
    if (maxAngularSpeedChangeFL) {
        maxAngularSpeedChangeFL = checkMaxAngularSpeed(frameDt);
    }
}

// With a rate of 1 and frames of 0.5 s, a value of 3 with target 5 goes to 3.5, 4 and 4.5; the
// distance is then no longer greater than the step, so the next call sets exactly 5 and returns
// false. Snapping keeps the value from swinging around its target.
bool BananaMotorManager::moveTowards(float& value, float target, float frameDt)
{
    countChangeTime(frameDt);
    // Within one step of the target the value snaps onto it; with a step of 0 (time stopped)
    // only a value already on its target counts as arrived.
    if (value - target > changeTime) {
        value -= changeTime;
        return true;
    }
    if (value - target < -changeTime) {
        value += changeTime;
        return true;
    }
    value = target;
    return false;
}

bool BananaMotorManager::checkEnginePower(float frameDt)
{
    const bool moving = moveTowards(enginePower, enginePowerChange, frameDt);
    // The speed limit is tied to the power, so from the first step on it replaces the limit given
    // to the constructor.
    maxSpeed = enginePower;
    return moving;
}

bool BananaMotorManager::checkInertia(float frameDt)
{
    return moveTowards(inertia, inertiaChange, frameDt);
}

bool BananaMotorManager::checkSkill(float frameDt)
{
    return moveTowards(skill, skillChange, frameDt);
}

bool BananaMotorManager::checkMaxAngularSpeed(float frameDt)
{
    return moveTowards(maxAngularSpeed, maxAngularSpeedChange, frameDt);
}

void BananaMotorManager::randomInertia()
{
    inertia = random_->range(inertiaMin, inertiaMax);
    // From a draw of 5 the way back to a target of 15 takes ten seconds at a rate of 1.
    inertiaChangeFL = true;
}

void BananaMotorManager::randomSkill()
{
    // No flag is raised, so this draw by itself does not start a drift back to `skillChange`.
    skill = random_->range(skillMin, skillMax);
}

void BananaMotorManager::randomEndRaceMotorValues()
{
    // One draw shapes all the finish values.
    const float r = random_->value();
    // The first call leaves the power alone and only sets the flag. On a later call a draw of 0.4
    // gives power 0.9, inertia bounds 1 and 7, and turning speed 95.
    if (endRaceFL) {
        enginePower = r + 0.5f;
        maxSpeed = enginePower;
    }
    endRaceFL = true;
    inertiaMin = 2.5f * r;
    inertiaMax = 17.5f * r;
    skillMin = 0.75f;
    skillMax = 0.5f;
    maxAngularSpeed = 50.0f * r + 75.0f;
    enginePowerChangeFL = true;
    inertiaChangeFL = true;
    skillChangeFL = true;
    maxAngularSpeedChangeFL = true;
}

void BananaMotorManager::countChangeTime(float frameDt)
{
    changeTime = changeFactorTime * frameDt;
}

void BananaMotorManager::setEndRaceFL(bool _flag)
{
    endRaceFL = _flag;
}

bool BananaMotorManager::getEndRaceFL() const
{
    return endRaceFL;
}

} // namespace race
