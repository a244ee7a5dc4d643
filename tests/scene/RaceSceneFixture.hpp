#pragma once

#include "devices/headless/NullAudioDevice.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/MemoryStore.hpp"
#include "scene/RaceSceneBuilder.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace platform {
class Assets;
struct SynthClips;
} // namespace platform

namespace playerdata {
class PlayerData;
}

namespace racescene {

/// The race part of the real scene (tracks from assets/tracks, the rider template, the race
/// manager and the race screen) with the player data store, run headless at 60 frames a second.
/// The pictures and sounds are loaded once for the whole test program, as the game loads them
/// once per run.
struct RaceScene : ::testing::Test {
    static constexpr float frameDt = 1.0f / 60.0f;

    static platform::Assets& assets();
    static const platform::SynthClips& sounds();

    platform::MemoryStore store;
    platform::NullAudioDevice audio;
    platform::EngineContext context;
    std::unique_ptr<platform::Scene> scene;
    scene::RaceSceneRefs refs;
    playerdata::PlayerData* playerData = nullptr;

    RaceScene();
    ~RaceScene() override;

    void frame();
    void runFor(float seconds);
    /// Loads the race and shows the race screen, as the level screen does.
    void startRace(int track, int level);
};

} // namespace racescene
