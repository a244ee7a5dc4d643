#pragma once

#include <cstdint>
#include <random>

namespace platform {

/// The one random generator of the whole game: what decides a race (riders' skill, aim,
/// looks, the save file's check indices). Seeded from --seed when given, else from the
/// operating system at every launch, so a scripted run with a seed repeats itself exactly.
/// Effects that draw during a race (sounds, scenery, particles) use a generator of their own
/// (`EffectRandom`), so they never shift this sequence.
/// Where the game's generator stands: its seed, how many numbers it has given since, and how
/// many effect generators were made since. Enough to put it back exactly (a race's recording
/// keeps two of them).
struct RandomState {
    std::uint64_t seed = 0;
    std::uint64_t draws = 0;
    std::uint64_t effectStreams = 0;
};

class Random {
  public:
    /// Reseeds the generator; the same seed gives the same sequence.
    static void seed(std::uint64_t value);

    /// For `EffectRandom`: the last seed mixed with a count of the effect generators made since,
    /// without drawing from the game's sequence.
    static std::uint64_t effectStreamSeed();

    /// Where the generator stands now.
    static RandomState state();
    /// Puts the generator back where `state` says: reseeded, then as many numbers drawn.
    static void restore(const RandomState& state);

    /// A uniform real in [0, 1], both ends included.
    static float value();

    /// A uniform real between the two bounds, both included; the bounds may come in either order.
    static float range(float a, float b);

    /// A uniform integer from `low` up to but not including `high`; returns `low` when high <= low.
    static int range(int low, int high);
};

} // namespace platform
