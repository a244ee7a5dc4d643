#pragma once

#include "scene/RaceInterfaceBuilder.hpp"
#include "scene/TrackData.hpp"

#include <string>
#include <vector>

namespace platform {
class Object;
class Scene;
struct SynthClips;
} // namespace platform

namespace race {
class GameMngr;
class HelperSceneObjectsManager;
} // namespace race

namespace scene {

/// What the race needs from the rest of the scene, and what it hands back for wiring.
///
/// Screens built after `buildRace` are wired by setting the same references on the returned
/// components: `gameMngr->advertisementObj`, `gameMngr->tutorialInterfaceobj`,
/// `screen.raceInterfaceMgr->pauseInterfaceObj`, `screen.middleBellMgr->endRaceInterfaceObj` and
/// `helperSceneObjectsMgr->RaceVisualEffectsObj`.
struct RaceSceneRefs {
    // Given by the caller before `buildRace`.
    /// Holder of the player data store.
    platform::Object* playerDataObj = nullptr;
    /// The main camera; its audio listener (if any) is off while a race runs.
    platform::Object* mainCameraObj = nullptr;
    /// The game's sounds (engine strokes, crashes, countdown); may be null (a silent race).
    const platform::SynthClips* sounds = nullptr;
    /// Folder of the track files (track0.json ...).
    std::string trackDataDir;

    // Made by `buildRace`.
    /// "RaceManager": the race manager (with the empty RaceManager component).
    platform::Object* gameMngrObj = nullptr;
    race::GameMngr* gameMngr = nullptr;
    /// "tracksAll" and its tracks in track-number order.
    platform::Object* tracksAllObj = nullptr;
    std::vector<platform::Object*> tracks;
    /// The tracks' data as read, one parse of each file for the whole scene.
    std::vector<TrackData> trackData;
    /// "HelperSceneObjects": the relay to the finish effects.
    platform::Object* helperSceneObjectsObj = nullptr;
    race::HelperSceneObjectsManager* helperSceneObjectsMgr = nullptr;
    /// The race screen and its parts.
    RaceInterfaceParts screen;
};

/// Builds the race: the tracks, the rider template, the race manager, the relay to the finish
/// effects and the race screen, all wired to each other. The scene's assets must be loaded;
/// they and `refs.sounds` outlive the scene. Riders are made by `GameMngr::loadLvl` as
/// top-level objects "rider0" ... "riderN" (by starting number, the player's last).
void buildRace(platform::Scene& scene, RaceSceneRefs& refs);

} // namespace scene
