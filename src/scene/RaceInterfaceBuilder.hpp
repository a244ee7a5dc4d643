#pragma once

namespace platform {
class Assets;
class Object;
class Scene;
struct SynthClips;
} // namespace platform

namespace race {
class CountingDownManager;
class MiddleBellManager;
class RaceInterfaceManager;
} // namespace race

namespace scene {

/// The race screen's objects that the rest of the scene is wired to.
struct RaceInterfaceParts {
    /// "RaceInterface": canvas, animator and RaceInterfaceManager; off until a race is shown.
    platform::Object* raceInterfaceObj = nullptr;
    race::RaceInterfaceManager* raceInterfaceMgr = nullptr;
    race::MiddleBellManager* middleBellMgr = nullptr;
    race::CountingDownManager* countingDownMgr = nullptr;
    /// The countdown ("countingDown"), moved to each track's countdown marker.
    platform::Object* countingDownObj = nullptr;
    /// Where the compliment texts and their ComplimentManager belong.
    platform::Object* complimentObj = nullptr;
    /// The pause button ("pauseBtn") and the all-sounds button ("soundBtn").
    platform::Object* pauseBtnObj = nullptr;
    platform::Object* soundBtnObj = nullptr;
};

/// Builds the race screen under the scene's root: the top strip with level and money, the pause
/// and all-sounds buttons, the middle panel (lap, place, race and lap time, each part placed by
/// the track), the countdown, the compliment holder and the top-ground overlay, with their clips
/// (fade-out, countdown, lap-time pulse). `playerDataObj` holds the player data store.
RaceInterfaceParts buildRaceInterface(platform::Scene& scene, const platform::Assets& assets,
                                      const platform::SynthClips* sounds,
                                      platform::Object* playerDataObj);

} // namespace scene
