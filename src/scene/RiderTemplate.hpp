#pragma once

#include "platform/core/Scene.hpp"

namespace platform {
class Assets;
struct SynthClips;
} // namespace platform

namespace scene {

/// How a rider's body handles. A rider pushes along its heading only while slower than its
/// engine power (as a speed), so with a drag of 1 the riders cruise at about that speed (2 units
/// a second for the player's base engine); sideways slip after a turn fades within about a
/// second, which gives the weaving its drift without letting riders skate into the barriers.
struct RiderBodySettings {
    /// Linear drag c in 1/s (velocity times 1 / (1 + dt c) each step).
    static constexpr float linearDrag = 1.0f;
    /// The turn is set every physics step; the drag only matters in the steps a contact turns it.
    static constexpr float angularDrag = 5.0f;
    /// Two discs give a rounded capsule 0.26 wide and 0.46 long, a bit inside the 0.30 x 0.48
    /// picture, so a rider turning against a barrier slides along it instead of wedging.
    static constexpr float discRadius = 0.13f;
    static constexpr float discOffset = 0.1f;
    /// Low friction keeps a rider scraping along a barrier moving.
    static constexpr float friction = 0.05f;
    static constexpr float restitution = 0.2f;
};

/// The rider template (`GameMngr::opponentPre`): the rider object with its sprite, body,
/// colliders and EnemyManager4, rear-wheel markers, dust and spark emitters, engine and crash
/// sounds and an audio listener that is off. `assets` and `sounds` must outlive the scene;
/// `sounds` may be null (silent riders).
platform::Template makeRiderTemplate(const platform::Assets& assets, const platform::SynthClips* sounds);

} // namespace scene
