#pragma once

#include "engine/core/Scene.hpp"

namespace platform {
class Assets;
struct SynthClips;
} // namespace platform

namespace scene {

/// How a rider's body handles. A rider pushes along its heading only while slower than its
/// engine power (as a speed), so with a drag of 1 the riders cruise at about that speed (2 units
/// a second for the player's base engine). The drag alone would let a rider slide on along its
/// old line for a second after every turn, wide into the barrier at each bend; the tyres' grip
/// takes the sideways slip away within about a fifth of a second, so a banana still swings
/// its tail as it weaves but goes where it points.
struct RiderBodySettings {
    /// Linear drag c in 1/s (velocity times 1 / (1 + dt c) each step).
    static constexpr float linearDrag = 1.0f;
    /// Sideways drag of the tyres in 1/s, on top of the linear drag (race::TyreGrip).
    static constexpr float sidewaysDrag = 4.0f;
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

/// The rider template (`GameMngr::opponentPre`): the rider object with its sprite, body, tyre
/// grip, colliders and EnemyManager4, rear-wheel markers, dust and spark emitters, engine and
/// crash sounds and an audio listener that is off. `assets` and `sounds` must outlive the scene;
/// `sounds` may be null (silent riders).
platform::Template makeRiderTemplate(const platform::Assets& assets,
                                     const platform::SynthClips* sounds);

} // namespace scene
