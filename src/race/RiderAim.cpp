/*
 * Turns a rider's position, heading and target sensor into one frame's decision to hold or release
 * the turn.
 */
#include "race/RiderAim.hpp"

#include <algorithm>
#include <cmath>

namespace race {

RiderAim riderAim(platform::Vec3 left, platform::Vec3 right, float skill, float inertia,
                  platform::Vec3 position, float rotation, bool turnHeld)
{
    RiderAim aim;
    aim.point = platform::lerp(left, right, std::clamp(skill, 0.0f, 1.0f));
    const platform::Vec3 d = aim.point - position;
    aim.heading = std::atan2(d.y, d.x) * platform::radToDeg;
    aim.turnHeld = turnHeld;
    const float a = std::fabs(platform::wrapDegrees(aim.heading - rotation));
    // With inertia 20, an aim 45 degrees off releases the turn, one 135 degrees off starts it, and
    // one 80 degrees off keeps what the last frame carried.
    if (inertia < a && a < 90.0f - inertia && aim.turnHeld) {
        aim.turnHeld = false;
    }
    if (90.0f + inertia < a && a < 180.0f - inertia) {
        aim.turnHeld = true;
        aim.turn = true;
    } else if (aim.turnHeld) {
        aim.turn = true;
    }
    return aim;
}

} // namespace race
