#pragma once

#include <optional>

namespace platform {
class Scene;
} // namespace platform

namespace scene {

/// How the scene should open: on the main menu, or straight into a race (`--race`).
struct GameSetup {
    std::optional<int> raceTrack;
    int raceLevel = 1;
};

/// Builds the one scene of the game into an empty scene: the save store's holder, the race
/// manager and its tracks, the rider template, every screen with its clips, the cameras and
/// the interface system, with every reference wired. Called at launch and on every reload.
void buildGameScene(platform::Scene& scene, const GameSetup& setup);

} // namespace scene
