#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scores {

/// The lowest and highest score a board takes: scores are levels, and a million is far beyond
/// any level a player reaches.
constexpr std::int64_t minScore = 1;
constexpr std::int64_t maxScore = 1'000'000;

/// Display names are 1 to this many characters (Unicode code points).
constexpr std::size_t maxNameChars = 24;

/// Why a display name is refused; nothing when it is a valid name.
std::optional<std::string> nameProblem(std::string_view name);

/// Whether the score lies within the boards' range.
constexpr bool scoreInRange(std::int64_t score)
{
    return score >= minScore && score <= maxScore;
}

/// A default display name such as "Banana 4821", from a random number.
std::string defaultName(std::uint32_t random);

} // namespace scores
