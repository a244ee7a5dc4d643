#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace race {

/// The player's best lap on a track as a ghost: the rider's pose at each physics step of the
/// lap, from the step after the lap line to the one that crossed it again, and the lap's time.
/// A plain value; `encode` makes the text kept in the save (about 8 characters a step).
struct LapGhost {
    struct Pose {
        float x = 0.0f;
        float y = 0.0f;
        /// Degrees counter-clockwise, as the rider's rotation.
        float rotation = 0.0f;
        bool turningLeft = false;
    };
    std::vector<Pose> poses;
    /// Whole milliseconds.
    std::int64_t lapMs = 0;

    bool empty() const { return poses.empty(); }
    std::string encode() const;
    /// Nothing when the text is not a ghost (damaged, or an older form).
    static std::optional<LapGhost> decode(const std::string& text);
    /// The gap shown at a lap's end, as "-0.42" (faster than the ghost) or "+0.17", in seconds
    /// to the hundredth (a true minus sign).
    static std::string gapText(std::int64_t lapMs, std::int64_t ghostMs);
    /// A lap time as "13.416" (seconds to the millisecond).
    static std::string secondsText(std::int64_t ms);
};

} // namespace race
