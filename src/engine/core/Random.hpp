#pragma once

#include <cstdint>
#include <random>

namespace platform {

/// The random generator that decides a race (riders' skill, aim, looks, the save file's check
/// indices). The run holds one (`EngineContext::random`), seeded from --seed when given, else
/// from the operating system at every launch, so a scripted run with a seed repeats itself
/// exactly; it outlives a scene reload, so an R reload draws on where the last scene stopped.
/// Effects that draw during a race (sounds, scenery, particles) use generators of their own
/// derived from it (`EffectRandom`, a particle system's), so they never shift this sequence.
/// Where a generator stands: its seed, how many numbers it has given since, and how many
/// effect generators were made since. Enough to put it back exactly (a race's recording keeps
/// two of them).
struct RandomState {
    std::uint64_t seed = 0;
    std::uint64_t draws = 0;
    std::uint64_t effectStreams = 0;
};

class Random {
  public:
    /// A generator on the game's default seed (what a test gets without seeding).
    Random();
    explicit Random(std::uint64_t seed);

    /// Reseeds the generator; the same seed gives the same sequence.
    void seed(std::uint64_t value);

    /// For `EffectRandom`: the last seed mixed with a count of the effect generators made since,
    /// without drawing from the game's sequence.
    std::uint64_t effectStreamSeed();
    /// For a particle system: a seed of its own, the next of a count that runs on for the whole
    /// run (reseeding leaves it alone), without drawing from the game's sequence.
    std::uint64_t particleStreamSeed();

    /// Where the generator stands now.
    RandomState state() const;
    /// Puts the generator back where `state` says: reseeded, then as many numbers drawn.
    void restore(const RandomState& state);

    /// A uniform real in [0, 1], both ends included.
    float value();

    /// A uniform real between the two bounds, both included; the bounds may come in either order.
    float range(float a, float b);

    /// A uniform integer from `low` up to but not including `high`; returns `low` when high <= low.
    int range(int low, int high);

  private:
    /// The engine, counting what it gives, so that `state` can tell where it stands.
    struct CountingEngine {
        using result_type = std::mt19937_64::result_type;
        static constexpr result_type min() { return std::mt19937_64::min(); }
        static constexpr result_type max() { return std::mt19937_64::max(); }
        result_type operator()()
        {
            ++draws;
            return inner();
        }
        std::mt19937_64 inner;
        std::uint64_t draws = 0;
    };
    CountingEngine engine_;
    std::uint64_t effectSeed_;
    std::uint64_t effectsMade_ = 0;
    std::uint64_t particleCount_;
};

} // namespace platform
