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

/// How a board orders its scores: the game's five keep the highest level, a best-lap board
/// (`lapTrack0`, `lapTrack1`, ...) the shortest lap in milliseconds, within the same range.
enum class BoardKind { score, lap };

/// A board's kind, told by its identifier.
BoardKind boardKind(std::string_view board);

/// The stores keep every board higher-is-better; a lap of `ms` is kept as this value, which
/// ranks shorter laps higher and maps back by the same formula. Equal laps stay equal, so they
/// share a rank and page by who reached them first, as equal scores do.
constexpr std::int64_t storedLap(std::int64_t ms)
{
    return maxScore + minScore - ms;
}

/// The value a board shows for what the store keeps.
std::int64_t shownScore(std::string_view board, std::int64_t stored);

/// The value the store keeps for what a player submits to the board.
std::int64_t storedScore(std::string_view board, std::int64_t submitted);

/// A best lap's ghost travels in a body of at most this many bytes, on its own route.
constexpr std::size_t maxGhostBodyBytes = 16 * 1024;

/// The lap time of a ghost in the game's own text form ("ghost1 MS COUNT" then twelve
/// lowercase hex digits a pose: x, y, angle), or nothing when the text is not one.
std::optional<std::int64_t> ghostLapMs(std::string_view ghost);

/// A default display name such as "Banana 4821", from a random number.
std::string defaultName(std::uint32_t random);

} // namespace scores
