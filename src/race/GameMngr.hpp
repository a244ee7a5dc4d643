#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Scene.hpp"
#include "race/PlayerClock.hpp"
#include "race/PlayerProgress.hpp"
#include "race/RaceSettings.hpp"
#include "race/Standings.hpp"

#include <cstdint>
#include <vector>

namespace platform {
class Object;
class Texture;
} // namespace platform

namespace playerdata {
class PlayerData;
}

namespace race {

class AdvManager;

class HelperSceneObjectsManager;
class RaceInterfaceManager;

/// The race manager. It prepares a race for a track and a level (the track on, every rider made
/// from one template, configured and put on the grid, the race screen's first texts), starts all
/// riders at one shared instant, and tears the race down again. It owns the riders of the
/// current race; the riders drive, count laps and report places on their own.
/// A name kept from the original design: docs/names.md says what it is.
class GameMngr : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Fetches the screen and store components and gathers every track's sensors and grid.
    void start() override;
    /// The R key reloads the whole scene.
    void frame() override;

    /// Prepares the race of level `_nrLvl` (from 1) on track `_nrTrack` (from 0).
    bool loadLvl(std::int32_t _nrTrack, std::int32_t _nrLvl);
    /// Prepares a time trial on track `_nrTrack`: the player alone, three laps, against the
    /// track's ghost. It pays no prize, offers no video, counts in no race counter and files no
    /// record (a practice race, `isPracticeRace`); only its laps may make a new ghost.
    /// `_nrLvl` is the level shown on the race screen.
    bool loadTimeTrial(std::int32_t _nrTrack, std::int32_t _nrLvl);
    bool isTimeTrial() const { return timeTrial; }
    bool loadLvlRestart();
    /// Shows the race screen and starts its fade-out; always right after a level load.
    bool raceInterfaceStart();
    /// Starts every rider and the timers at the current game time.
    bool setOnAllCars();
    bool statsAddStartRaceCount();
    /// Counts a finished race with the player's place (1 = first).
    bool statsEndRace(std::int32_t _playerPlace);
    /// Tears the race down: road uploaded, riders stopped and destroyed, audience cleared, track
    /// off.
    bool forceEndLvl();
    bool setOffAllCars();
    bool destroyAllCars();
    /// Switches the main camera's listener, when it has one.
    void setMainCameraAudioListener(bool _FL);
    std::int32_t getAdvPriceSmall();
    /// The rewarded videos (`race::AdvManager` on `advertisementObj`); null when unwired.
    AdvManager* getAdvMgr() const;
    std::int32_t getHwMnBananas() const { return hwMnBananas; }
    void setActualtrack(std::int32_t _nrTrack) { actualTrack = _nrTrack; }
    std::int32_t getActualtrack() const { return actualTrack; }
    std::int32_t getActualLvl() const { return actualLvl; }
    /// A race started from the command line on a level not yet unlocked, or on a track not
    /// bought: it pays no prize, files no record, unlocks nothing, counts towards no periodic
    /// video and offers no cash for a video. Set after `loadLvl`, which clears it; a restart
    /// (`loadLvlRestart`) keeps it.
    bool isPracticeRace() const { return practiceRace; }
    void setPracticeRace(bool _practice) { practiceRace = _practice; }
    /// A recorded race played again (--replay, watch again): it pays, records and counts
    /// nothing. Set by `loadLvl` when the recorder plays a recording.
    bool isReplay() const { return replay; }
    std::int32_t getHwMnLap() const { return hwMnLap; }
    bool loadTrack(std::int32_t _nrTrack);
    /// Makes, configures and places the field of level `_nrLvl`; the player's rider comes last.
    bool loadBananas2(std::int32_t _nrLvl);
    /// Driving parameters for a computer rider (`isOpponentFL`) or the player's rider.
    void setBananaParameters(platform::Object& banan, bool isOpponentFL);

    /// The riders of the current race by starting number; the player's is last. Valid until
    /// the tear-down.
    const std::vector<platform::Object*>& getOpponents() const { return opponent; }
    /// The standings of the race on the track; the riders report to them, the middle panel
    /// shows them.
    const Standings& getStandings() const { return standings; }
    /// The player's race and lap clocks and best lap; the middle panel runs and shows them.
    const PlayerClock& getPlayerClock() const { return playerClock; }
    const std::vector<platform::Object*>& getTracks() const { return track; }
    /// Whether track `_nrTrack` (from 0) exists and its data could be read.
    bool isTrackAvailable(std::int32_t _nrTrack) const;

    // Scene references, wired by the scene builder.
    platform::Template opponentPre;
    platform::Object* tracksAllObj = nullptr;
    platform::Object* raceInterfaceObj = nullptr;
    platform::Object* playerDataObj = nullptr;
    platform::Object* advertisementObj = nullptr;
    platform::Object* tutorialInterfaceobj = nullptr;
    platform::Object* HelperSceneObjectsObj = nullptr;
    platform::Object* MainCameraObj = nullptr;

  private:
    RaceInterfaceManager* raceIntMngr = nullptr;
    playerdata::PlayerData* playerData = nullptr;
    HelperSceneObjectsManager* helperSceneObjectsMgr = nullptr;
    std::vector<platform::Object*> track;
    Standings standings;
    PlayerClock playerClock;
    /// What the riders report to: the standings and the player's clock, shown on the panel.
    PlayerProgress progress{standings, playerClock, nullptr};
    std::vector<platform::Object*> opponent;
    std::vector<platform::Vec3> startingPlaces;
    std::vector<float> startingPlacesRotation;
    std::int32_t actualTrack = 0;
    std::int32_t actualLvl = 1;
    bool practiceRace = false;
    bool replay = false;
    bool timeTrial = false;
    /// Set by `loadTimeTrial` for the load it makes.
    bool loadingTimeTrial = false;
    /// Read at the level load, from the player's data or the recording being played.
    RaceSettings settings;
    std::int32_t hwMnLap = 1;
    std::int32_t hwMnBananas = 0;
    bool firstOpponentFL = true;
    platform::Texture* actualTrackRoadFacture = nullptr;
    bool optionsDustOnRoadFL = false;
    bool optionsTraceOfTiresFL = false;
    bool optionsTraceOfTiresColorLightFL = false;
    bool optionsSoundsFL = false;
};

} // namespace race
