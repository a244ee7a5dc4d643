/*
 * Turns flips of the turn flag into a nitro step and that step into engine power, with one
 * timestamp shared by build-up and drain.
 */
#include "race/RiderNitro.hpp"

namespace race {

void RiderNitro::check(bool turnFL, double now)
{
    if (turnFL && releasedFL_) {
        stepUp(now);
        releasedFL_ = false;
    } else if (!turnFL && !releasedFL_) {
        stepUp(now);
        releasedFL_ = true;
    } else {
        stepDown(now);
    }
}

float RiderNitro::enginePower(float basePower) const
{
    if (step_ < firstBoostStep) {
        return basePower;
    }
    // Step 6 adds 1 * 0.015 and step 10 adds 5 * 0.015.
    return basePower + static_cast<float>(step_ - (firstBoostStep - 1)) * powerPerStep;
}

void RiderNitro::stepUp(double now)
{
    const auto gap = static_cast<float>(now - lastTime_);
    // Stamped even when the gap is too long, so a late tap can begin the next quick pair.
    lastTime_ = now;
    if (gap < stepTime && step_ < maxStep) {
        ++step_;
    }
}

void RiderNitro::stepDown(double now)
{
    if (static_cast<float>(now - lastTime_) > stepTime && step_ > 0) {
        --step_;
        lastTime_ = now;
    }
}

} // namespace race
