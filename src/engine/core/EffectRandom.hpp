#pragma once

#include <cstdint>

namespace platform {

class Random;

/// A random generator of one effect's own (a crash sound's pick, a fan's blink, a flame's
/// flicker), apart from the game's one generator (`Random`). Whatever an effect draws, and
/// however often, the races of a seeded run stay the same.
///
/// Each generator derived from the run's `Random` after its seed gets its own stream derived
/// from that seed and from how many effect generators were derived before it since, so a run
/// with the same seed repeats its effects too, and a fresh launch without a seed shows fresh
/// ones. A component derives its generator as it joins its object (`Component::attached`).
class EffectRandom {
  public:
    /// A generator not yet derived from the run; drawing from it is a programmer's error (a
    /// component derives its own in `attached`).
    EffectRandom() = default;
    explicit EffectRandom(Random& run);

    /// A uniform real in [0, 1], both ends included.
    float value();
    /// A uniform real between the two bounds, both included; the bounds may come in either order.
    float range(float a, float b);
    /// A uniform integer from `low` up to but not including `high`; returns `low` when high <= low.
    int range(int low, int high);

  private:
    std::uint64_t next();

    std::uint64_t state_ = 0;
};

} // namespace platform
