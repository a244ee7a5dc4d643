#pragma once

#include <cstdint>
#include <random>

namespace platform {

/// The one random generator of the whole game: what decides a race (riders' skill, aim,
/// looks, the save file's check indices). Seeded from --seed when given, else from the
/// operating system at every launch, so a scripted run with a seed repeats itself exactly.
/// Effects that draw during a race (sounds, scenery, particles) use a generator of their own
/// (`EffectRandom`), so they never shift this sequence.
class Random {
  public:
    /// Reseeds the generator; the same seed gives the same sequence.
    static void seed(std::uint64_t value);

    /// For `EffectRandom`: the last seed mixed with a count of the effect generators made since,
    /// without drawing from the game's sequence.
    static std::uint64_t effectStreamSeed();

    /// A uniform real in [0, 1], both ends included.
    static float value();

    /// A uniform real between the two bounds, both included; the bounds may come in either order.
    static float range(float a, float b);

    /// A uniform integer from `low` up to but not including `high`; returns `low` when high <= low.
    static int range(int low, int high);
};

} // namespace platform
