#pragma once

#include "scene/RaceSceneBuilder.hpp"
#include "scene/SceneryBuilder.hpp"
#include "scene/ScreenBuilder.hpp"

#include <optional>

namespace platform {
class Scene;
} // namespace platform

namespace playerdata {
class PlayerData;
}

namespace scene {

/// How the scene should open: on the main menu, or straight into a race (`--race`).
struct GameSetup {
    std::optional<int> raceTrack;
    int raceLevel = 1;
    /// With `raceTrack`: a time trial there instead of a race (a replay of one).
    bool timeTrial = false;
};

/// What the built scene is made of, for tests that play it and look inside; owned by the scene.
struct GameSceneRefs {
    platform::Object* playerDataObj = nullptr;
    playerdata::PlayerData* playerData = nullptr;
    platform::Object* mainCameraObj = nullptr;
    RaceSceneRefs race;
    SceneryRefs scenery;
    ScreenRefs screens;
};

/// Builds the one scene of the game into an empty scene: the save store's holder, the race
/// manager and its tracks, the rider template, every screen with its clips, the cameras and
/// the interface system, with every reference wired. Called at launch and on every reload.
/// Stops the program, naming each one, when a required reference was left unwired
/// (`platform::requireWiring`).
GameSceneRefs buildGameScene(platform::Scene& scene, const GameSetup& setup);

} // namespace scene
