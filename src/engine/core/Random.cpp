/*
 * Wraps a Mersenne Twister that counts its draws, so a position in the sequence can be saved as
 * numbers and replayed. Seeds for effects and particles come from separate counters and never
 * advance it.
 */
#include "engine/core/Random.hpp"

namespace platform {

namespace {
constexpr std::uint64_t defaultSeed = 0x0B4A4A4A5EEDULL;
constexpr std::uint64_t particleStep = 0x9E3779B97F4A7C15ull;
} // namespace

Random::Random() : Random(defaultSeed) {}

Random::Random(std::uint64_t seed)
    : engine_{std::mt19937_64(seed), 0}, effectSeed_(seed), particleCount_(particleStep)
{
}

void Random::seed(std::uint64_t value)
{
    engine_.inner.seed(value);
    engine_.draws = 0;
    effectSeed_ = value;
    effectsMade_ = 0;
}

RandomState Random::state() const
{
    return {effectSeed_, engine_.draws, effectsMade_};
}

void Random::restore(const RandomState& state)
{
    seed(state.seed);
    // Discarding on the inner engine bypasses the counter, which seed has just zeroed, so draws is
    // set by hand.
    engine_.inner.discard(state.draws);
    engine_.draws = state.draws;
    effectsMade_ = state.effectStreams;
}

std::uint64_t Random::effectStreamSeed()
{
    ++effectsMade_;
    return effectSeed_ ^ (effectsMade_ * 0xD1B54A32D192ED03ull);
}

std::uint64_t Random::particleStreamSeed()
{
    particleCount_ += particleStep;
    return particleCount_ | 1u;
}

float Random::value()
{
    // 24 random bits spread over [0, 1] with both ends reachable, like a float range with an
    // inclusive top.
    constexpr std::uint64_t steps = (1ULL << 24) - 1;
    // The shift keeps the top 24 of 64 bits; all ones divided by steps gives exactly 1.
    const std::uint64_t bits = engine_() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>(steps));
}

float Random::range(float a, float b)
{
    return a + value() * (b - a);
}

int Random::range(int low, int high)
{
    if (high <= low) {
        return low;
    }
    // The distribution includes its upper bound, hence high - 1: range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(low, high - 1);
    return dist(engine_);
}

} // namespace platform
