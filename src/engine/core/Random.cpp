#include "engine/core/Random.hpp"

namespace platform {

namespace {
constexpr std::uint64_t defaultSeed = 0x0B4A4A4A5EEDULL;

std::mt19937_64& engine()
{
    static std::mt19937_64 instance{defaultSeed};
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
    engine().seed(value);
    effectStreams() = {value, 0};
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
