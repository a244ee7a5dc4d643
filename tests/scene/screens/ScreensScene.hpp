#pragma once

#include "devices/headless/NullAudioDevice.hpp"
#include "devices/sqlite/LocalGameServices.hpp"
#include "devices/sqlite/ServicesStore.hpp"
#include "engine/core/Input.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/MemoryStore.hpp"
#include "scene/GameSceneBuilder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Assets;
struct SynthClips;
} // namespace platform

namespace playerdata {
class PlayerData;
}

namespace screenscene {

/// The game's own scene (`scene::buildGameScene`: interface system, player data, main camera,
/// the race with its tracks and race screen, the scenery with the big-banana transition, every
/// screen), run headless at 60 frames a second. The pictures and sounds are loaded once for the
/// whole test program, as the game loads them once per run. The first frame has run: the main menu
/// is flying in.
struct ScreensGame {
    static constexpr float frameDt = 1.0f / 60.0f;

    static platform::Assets& assets();
    static const platform::SynthClips& sounds();

    platform::MemoryStore store;
    platform::NullAudioDevice audio;
    /// The game services: the local provider on a services store in memory.
    std::unique_ptr<platform::ServicesStore> servicesStore = platform::ServicesStore::inMemory();
    platform::LocalGameServices services{*servicesStore};
    /// Typed into and pressed in the next frame, as the keyboard would.
    std::string typeNext;
    std::vector<platform::Key> keysNext;
    platform::EngineContext context;
    std::unique_ptr<platform::Scene> scene;
    scene::RaceSceneRefs race;
    scene::SceneryRefs scenery;
    scene::ScreenRefs screens;
    playerdata::PlayerData* playerData = nullptr;

    ScreensGame();
    ~ScreensGame();
    ScreensGame(const ScreensGame&) = delete;
    ScreensGame& operator=(const ScreensGame&) = delete;

    void frame();
    void runFor(float seconds);
    /// Runs frames until `done` holds; false when `limit` seconds passed first.
    bool runUntil(const std::function<bool()>& done, float limit = 10.0f);
    /// The object at the '/'-joined path from the scene's root; fails the test when absent.
    platform::Object& at(const std::string& path) const;
    /// Presses the control as a tap would; the reason when it cannot be pressed.
    std::string press(const std::string& path);
    std::string textOf(const std::string& path) const;
    bool shown(const std::string& path) const;
    /// From launch to the level screen at rest, as a player taps through the menu.
    void openLevelScreen();
    /// Periodic-video checks since launch, read off the stored counter (a fresh store has 7 and
    /// each check lowers it by one; no video is ready without an advertising service).
    int advertisementChecks();
};

/// One game per test.
struct ScreensScene : ::testing::Test, ScreensGame {};

} // namespace screenscene
