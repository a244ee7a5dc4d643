#pragma once

#include "engine/replay/RaceRecording.hpp"

#include <optional>
#include <string>

namespace app {

/// Reads a --replay file; nothing, with `why` set to a sentence for the player, when it cannot
/// be read, is not a recording, or was made by another game version than `version` (the
/// physics may differ between versions, so it would not ride the same race).
std::optional<platform::RaceRecording> readReplayFile(const std::string& path,
                                                      const std::string& version, std::string& why);

/// Writes a recording for --record, replacing the file; false (logged) when it cannot.
bool writeReplayFile(const std::string& path, const platform::RaceRecording& recording);

} // namespace app
