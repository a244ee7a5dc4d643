/*
 * Draws effect numbers from one xorshift64* state, seeded from the run; value() and range() both
 * advance it through next().
 */
#include "engine/core/EffectRandom.hpp"

#include "engine/core/Random.hpp"

#include <cassert>

namespace platform {

namespace {

/// splitmix64: turns neighbouring numbers into unrelated streams.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

} // namespace

// The set low bit keeps the state from being zero, which the shifts would never leave.
EffectRandom::EffectRandom(Random& run) : state_(mix(run.effectStreamSeed()) | 1u) {}

std::uint64_t EffectRandom::next()
{
    assert(state_ != 0 && "an effect generator draws before it was derived from the run");
    // xorshift64*: quick, and far more than good enough for the look of an effect.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

float EffectRandom::value()
{
    // The top 24 bits over their largest value, so 0 and 1 can both come out.
    constexpr std::uint64_t steps = (1ULL << 24) - 1;
    return static_cast<float>(static_cast<double>(next() >> 40) / static_cast<double>(steps));
}

float EffectRandom::range(float a, float b)
{
    return a + value() * (b - a);
}

int EffectRandom::range(int low, int high)
{
    if (high <= low) {
        return low;
    }
    // Widened first because high - low can overflow int; low -2 and high 3 give span 5, so results
    // -2..2.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low);
    return static_cast<int>(low + static_cast<std::int64_t>(next() % span));
}

} // namespace platform
