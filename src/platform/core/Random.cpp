#include "platform/core/Random.hpp"

namespace platform {

namespace {
std::mt19937_64& engine()
{
    static std::mt19937_64 instance{0x0B4A4A4A5EEDULL};
    return instance;
}
} // namespace

void Random::seed(std::uint64_t value)
{
    engine().seed(value);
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
    // This distribution includes both its bounds, so high - 1 keeps high out: range(0, 3) gives 0,
    // 1 or 2.
    std::uniform_int_distribution<int> dist(low, high - 1);
    return dist(engine());
}

} // namespace platform
