/*
 * Copies the race settings from the player's data or from a recording, and writes them into a
 * recording as text. What into writes, fromRecording reads back, so the two must use the same key
 * and the same text form for each setting. On and off are "1" and "0", and numbers are decimal
 * text.
 */
#include "race/RaceSettings.hpp"

#include "engine/replay/RaceRecording.hpp"
#include "playerdata/PlayerData.hpp"

#include <cstdio>
#include <cstdlib>

namespace race {

namespace {

std::string flag(bool on)
{
    return on ? "1" : "0";
}

/// A float's text that reads back to the same float.
std::string exact(float v)
{
    char text[32];
    // Nine significant digits are enough to bring any float back unchanged; with the six that %g
    // gives by default, 0.123456789f would come back as a different value.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

} // namespace

RaceSettings RaceSettings::fromPlayerData(playerdata::PlayerData& data)
{
    RaceSettings s;
    s.dustOnRoad = data.getOptGraDustOnRoad();
    s.traceOfTires = data.getOptGraTraceOfTires();
    s.traceOfTiresColorLight = data.getOptGraTraceOfTiresColorLight();
    s.engineSound = data.getOptSoundSounds();
    s.enginePowerLvl = data.getEnginePowerLvl();
    s.massLvl = data.getMassLvl();
    s.look = data.shopStuffGetActive("look");
    s.smoke = data.shopStuffGetActive("smoke");
    s.traceOfTiresDark = data.getDeltaTraceOfTiresColorDark();
    return s;
}

RaceSettings RaceSettings::fromRecording(const platform::RaceRecording& recording)
{
    RaceSettings s;
    // The default goes through the same text form, and any text but "1" counts as off.
    const auto on = [&](const char* name, bool fallback) {
        return recording.setting(name, flag(fallback)) == "1";
    };
    const auto whole = [&](const char* name, std::int32_t fallback) {
        // Text that does not start with a number gives 0, not the default, which serves only for a
        // setting the recording lacks.
        return static_cast<std::int32_t>(
            std::strtol(recording.setting(name, std::to_string(fallback)).c_str(), nullptr, 10));
    };
    s.dustOnRoad = on("optGraDustOnRoad", s.dustOnRoad);
    s.traceOfTires = on("optGraTraceOfTires", s.traceOfTires);
    s.traceOfTiresColorLight = on("optGraTraceOfTiresColorLight", s.traceOfTiresColorLight);
    s.engineSound = on("optSoundSounds", s.engineSound);
    s.enginePowerLvl = whole("enginePowerLvl", s.enginePowerLvl);
    s.massLvl = whole("massLvl", s.massLvl);
    s.look = recording.setting("look", s.look);
    s.smoke = recording.setting("smoke", s.smoke);
    s.traceOfTiresDark = std::strtof(recording.setting("traceOfTiresDark", "0").c_str(), nullptr);
    return s;
}

void RaceSettings::into(platform::RaceRecording& recording) const
{
    // Replaces what the settings held before; a new setting needs a line here and one in
    // fromRecording.
    recording.settings = {
        {"optGraDustOnRoad", flag(dustOnRoad)},
        {"optGraTraceOfTires", flag(traceOfTires)},
        {"optGraTraceOfTiresColorLight", flag(traceOfTiresColorLight)},
        {"optSoundSounds", flag(engineSound)},
        {"enginePowerLvl", std::to_string(enginePowerLvl)},
        {"massLvl", std::to_string(massLvl)},
        {"look", look},
        {"smoke", smoke},
        {"traceOfTiresDark", exact(traceOfTiresDark)},
    };
}

} // namespace race
