#include "engine/core/Random.hpp"

namespace platform {

namespace {
constexpr std::uint64_t defaultSeed = 0x0B4A4A4A5EEDULL;

/// The generator, counting what it gives, so that a recorded race can put it back where it
/// stood at the load.
struct CountingEngine {
    using result_type = std::mt19937_64::result_type;
    static constexpr result_type min() { return std::mt19937_64::min(); }
    static constexpr result_type max() { return std::mt19937_64::max(); }
    result_type operator()()
    {
        ++draws;
        return inner();
    }
    std::mt19937_64 inner{defaultSeed};
    std::uint64_t draws = 0;
};

CountingEngine& engine()
{
    static CountingEngine instance;
    return instance;
}

struct EffectStreams {
    std::uint64_t seed = defaultSeed;
    std::uint64_t made = 0;
};

EffectStreams& effectStreams()
{
    static EffectStreams streams;
    return streams;
}
} // namespace

void Random::seed(std::uint64_t value)
{
    engine().inner.seed(value);
    engine().draws = 0;
    effectStreams() = {value, 0};
}

RandomState Random::state()
{
    return {effectStreams().seed, engine().draws, effectStreams().made};
}

void Random::restore(const RandomState& state)
{
    seed(state.seed);
    engine().inner.discard(state.draws);
    engine().draws = state.draws;
    effectStreams().made = state.effectStreams;
}

std::uint64_t Random::effectStreamSeed()
{
    EffectStreams& streams = effectStreams();
    ++streams.made;
    return streams.seed ^ (streams.made * 0xD1B54A32D192ED03ull);
}

float Random::value()
{
    // 24 random bits spread over [0, 1] with both ends reachable, like a float range with an
    // inclusive top.
    constexpr std::uint64_t steps = (1ULL << 24) - 1;
    const std::uint64_t bits = engine()() >> 40;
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
    std::uniform_int_distribution<int> dist(low, high - 1);
    return dist(engine());
}

} // namespace platform
