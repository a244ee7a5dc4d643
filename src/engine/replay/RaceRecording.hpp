#pragma once

#include "engine/core/Random.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

/// One race as it was ridden, enough to ride it again exactly: the game version, the track and
/// level, the generator where it stood at the level load and at the start, the settings the race
/// manager read at the load, and from the start on every frame's length and the held touch. A
/// plain value; `encode` makes the few kilobytes kept in replays.sqlite3 or a --record file.
struct RaceRecording {
    /// The game version that rode it; another version's physics may differ, so it is refused.
    std::string version;
    std::int32_t track = 0;
    std::int32_t level = 1;
    /// The generator at the level load (the riders, their looks, the fans) and at the start.
    RandomState atLoad;
    RandomState atStart;
    /// Scaled seconds not yet stepped at the end of the start frame.
    float accumulatorAtStart = 0.0f;
    /// What the race manager read from the player's data at the load (options, upgrades, look,
    /// dust style), by name, as text.
    std::vector<std::pair<std::string, std::string>> settings;
    /// Unscaled length of each frame after the start frame, up to the one that showed the end
    /// card. Paused frames are left out: they move nothing.
    std::vector<float> frames;
    /// Frame indices at which the touch flipped (released before the first) and likewise the
    /// scripted autopilot.
    std::vector<std::uint32_t> touchFlips;
    std::vector<std::uint32_t> autopilotFlips;
    /// What the end card showed: the player's place, race time and best lap in milliseconds.
    std::int32_t place = 0;
    std::int64_t raceMs = 0;
    std::int64_t bestLapMs = 0;

    /// A setting by name, `fallback` when the recording has none.
    std::string setting(const std::string& name, const std::string& fallback = "") const;
    /// The held touch and the autopilot in frame `index`.
    bool touchAt(std::size_t index) const;
    bool autopilotAt(std::size_t index) const;

    /// The bytes kept on disk.
    std::string encode() const;
    /// Reads `encode`'s bytes; nothing, with `error` set, when they are not a recording.
    static std::optional<RaceRecording> decode(const std::string& bytes, std::string& error);
};

/// Whole milliseconds of seconds of game time, truncated as the end card shows them.
std::int64_t wholeMilliseconds(double seconds);

} // namespace platform
