#pragma once

#include <cstdint>
#include <random>

namespace platform {

/// The one random generator of the whole game. Seeded from --seed when given, so a scripted
/// run with a seed repeats itself exactly.
class Random {
  public:
    /// Reseeds the generator; the same seed gives the same sequence.
    static void seed(std::uint64_t value);

    /// A uniform real in [0, 1], both ends included.
    static float value();

    /// A uniform real between the two bounds, both included; the bounds may come in either order.
    static float range(float a, float b);

    /// A uniform integer from `low` up to but not including `high`; returns `low` when high <= low.
    static int range(int low, int high);
};

} // namespace platform
