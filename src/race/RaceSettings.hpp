#pragma once

#include <cstdint>
#include <string>

namespace platform {
struct RaceRecording;
}

namespace playerdata {
class PlayerData;
}

namespace race {

/// What the race manager reads from the player's data at the level load: the options that
/// change the race or its draws (dust, tire traces, the engine sound), the player's upgrades,
/// look and dust style. A recording keeps them, so a replay rides with what the race had,
/// whatever the player has changed since.
struct RaceSettings {
    bool dustOnRoad = true;
    bool traceOfTires = true;
    bool traceOfTiresColorLight = false;
    bool engineSound = true;
    std::int32_t enginePowerLvl = 1;
    std::int32_t massLvl = 1;
    std::string look = "look01";
    std::string smoke = "smoke01";
    /// How dark the tire traces are before each rider's own small random shade.
    float traceOfTiresDark = 0.0f;

    static RaceSettings fromPlayerData(playerdata::PlayerData& data);
    /// The recording's settings; one it lacks keeps its default.
    static RaceSettings fromRecording(const platform::RaceRecording& recording);
    /// Writes them into the recording's settings.
    void into(platform::RaceRecording& recording) const;
};

} // namespace race
