#pragma once

#include "engine/core/Math.hpp"

namespace race {

/// Where a computer rider looks and whether it holds its turn, worked out afresh every frame
/// (the player's autopilot asks the same). The rider aims at the point `skill` of the way across
/// its target sensor, from the sensor's left end (0) to its right (1). A rider turns only
/// left, while it holds the touch: it holds it while the aim lies in the band behind its left
/// (90 + inertia to 180 − inertia degrees off its heading, either side), and, once it has held
/// it there, on until the aim comes into the band ahead (inertia to 90 − inertia degrees).
/// Wide inertia makes a lazy weaver, narrow inertia a nervous one.
struct RiderAim {
    /// The aim point and the heading towards it, degrees (0 along +x, counter-clockwise).
    platform::Vec3 point;
    float heading = 0.0f;
    /// Whether the rider holds the touch this frame.
    bool turn = false;
    /// Whether the held turn goes on until the aim comes ahead (carried to the next frame).
    bool turnHeld = false;
};

/// The aim of a rider at `position` heading `rotation` degrees, with `skill` and `inertia` from
/// its motor, at the sensor whose ends are `left` and `right`; `turnHeld` is what the last
/// frame's aim carried over.
RiderAim riderAim(platform::Vec3 left, platform::Vec3 right, float skill, float inertia,
                  platform::Vec3 position, float rotation, bool turnHeld);

} // namespace race
