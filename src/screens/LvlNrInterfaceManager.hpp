#pragma once

#include "engine/core/Component.hpp"
#include "playerdata/LevelScreenCalls.hpp"

#include <cstdint>
#include <functional>
#include <string>

namespace platform {
class Animator;
class Object;
class SpriteSheet;
class Text;
} // namespace platform

namespace playerdata {
class PlayerData;
class ShopManager;
class UpgradesManager;
} // namespace playerdata

namespace race {
class GameMngr;
}

namespace screens {

class LvlNrInterfaceAdButtonManager;
class LvlNrInterfaceTrackBtnMnr;
class MainMenuManager;
class StatisticsInterfaceManager;

/// The level screen, the hub between races: the level to race next with its two arrows, the
/// money, the upgrade panel, the rider figure in the active look, the sound button and the
/// statistics panel. The main menu, the end-of-race screen and the pause screen open it; its
/// play button starts a race through the race manager, its back button returns to the menu.
///
/// Transitions follow the screens' flag convention: `animatorStartShow` / `animatorStartHide`
/// raise "showFL" / "hideFL" on this screen's animator with the top-ground overlay on, and the
/// clips call `animatorEndShow` / `animatorEndHide` by name when they have played. Main thread
/// only.
/// A name kept from the original design: docs/names.md says what it is.
class LvlNrInterfaceManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    LvlNrInterfaceManager();

    /// Reads the current track, the selected level, its range and the money from the store.
    void start() override;
    /// Shrinks the level and money pops back while the screen is on.
    void frame() override;

    /// Shows `actualLvl`; a changed number pops the text to 1.15.
    void setNrLvlText();
    /// Shows the money, capped at 999999; a changed amount pops the text to 1.25 vertically.
    void refreshTextMoney();
    /// One shrink step for each text still enlarged (a timed routine of 0.02 s each).
    void checkTextScale();
    /// Shows both arrows, then hides the one that would leave the unlocked range.
    void checkRangeNrLvl();
    /// Next-level arrow: selects and stores the next level. The arrows guard the range.
    void addNrLvl();
    /// Previous-level arrow: selects and stores the previous level.
    void oddNrLvl();
    /// Refills the statistics panel when it is open.
    void updateStatisticsInterface();
    /// This screen's calls for the panels whose data lives below the screens (upgrades, shop).
    playerdata::LevelScreenCalls levelScreenCalls();
    /// Re-reads the selected level and its range of the current track and redraws them.
    void refreshLvlInfo();
    /// Redraws the upgrade panel.
    void refreshTextUpgrades();
    /// The level selected for the next race, on the current track.
    std::int32_t getActualLvl() const { return actualLvl; }

    /// Global volume and sound button picture from the stored all-sound option.
    void checkSoundsBtnOption();
    /// The sound button: flips the stored all-sound option and applies it.
    void soundsBtn();
    /// The rider figure shows the active look.
    void checkBumniButtonImage();

    /// Opens the screen (from the main menu, the end-of-race screen and the pause screen).
    void animatorStartShow();
    /// End of the show clip: money, upgrades and level range re-read; the main camera hears again.
    void animatorEndShow();
    /// The back button: the hide that follows returns to the main menu.
    void backBtn();
    /// The trophy-map button: the hide that follows opens the trophy map (no advertisement
    /// check, no big-banana transition, the statistics panel left as it is).
    void trophyMapBtn();
    /// "TIME TRIAL": the screen leaves and a time trial starts on the picked track.
    void timeTrialBtn();
    /// Starts the hide; without an exit flag (the play button) a race follows.
    void animatorStartHide();
    /// End of the hide clip: the screen goes off and the menu or the race follows.
    void animatorEndHide();
    /// Loads the selected level of the current track and shows the race screen.
    void startLvl();

    // The shop and the track picker.
    /// The bumni button (the rider figure): the hide that follows swaps in the shop content.
    void bumniShopBtn();
    /// The int stored under `_name`, 0 when absent (whether a shop item was bought).
    std::int32_t checkShopState(const std::string& _name);
    /// Makes `_hwMn` (from 0) the current track; writes "actualTrack" only.
    void setActualNrTrack(std::int32_t _hwMn);
    /// The player data's current track, also kept here.
    std::int32_t getActualNrTrack();
    /// Redraws the track picker for the stored track.
    void refreshTrackBtn();
    /// Makes track `_trackNr` (from 1) the shop's active track and the current one.
    void shopStuffTrackActive(std::int32_t _trackNr);
    /// Both upgrades back to level 1; the panel is redrawn.
    void developResetBtn();
    /// Whether the shop content is in (or coming in): shop mode.
    bool inShopMode() const { return shopFL; }

    /// The rider figure's upgrade animation (an upgrade was bought).
    void animatorUpgradeBumniStart();
    void animatorUpgradeBumniEnd();
    /// The money warning; a running warning is not restarted.
    void animatorMoneyNoEnoughStart();
    void animatorMoneyNoEnoughEnd();
    /// The leaderboard button's wait animation, from the press until the fifth score is answered.
    void animatorLeaderboardsWaitStart();
    void animatorLeaderboardsWaitEnd();
    /// The leaderboard error animation (a refused sign-in, a failed submission); when its clip
    /// ends (`animatorLeaderboardsErrorEnd`) the wait ends too.
    void animatorLeaderboardsErrorStart();
    void animatorLeaderboardsErrorEnd();
    /// How many error animations were asked for since the screen was built (each refusal or
    /// failure counts, also while one plays), for tests and the log.
    int leaderboardErrorCount() const { return leaderboardErrorCount_; }

    // Scene references, wired by the scene builder.
    platform::Animator* animator = nullptr;
    platform::Object* mainMenuInterfaceObj = nullptr;
    platform::Object* playerDataObj = nullptr;
    /// The level number; its scale pops.
    platform::Object* nrLvlTextObj = nullptr;
    platform::Object* gameMngrObj = nullptr;
    /// The money; its vertical scale pops.
    platform::Object* textMoneyObj = nullptr;
    platform::Object* upgradesObj = nullptr;
    platform::Object* preLvlBtn = nullptr;
    platform::Object* nextLvlBtn = nullptr;
    /// Lies over the controls for the length of every transition.
    platform::Object* topGroundObj = nullptr;
    platform::Object* statisticsInterfaceObj = nullptr;
    /// Holds "soundButtonON" and "soundButtonOFF"; not owned.
    const platform::SpriteSheet* soundBtnAtlas = nullptr;
    platform::Object* soundBtnObj = nullptr;
    /// The bumni button: the rider figure in the active look; it opens the shop.
    platform::Object* bumniBtnObj = nullptr;
    /// The shop (`playerdata::ShopManager`), shown in place of the level content.
    platform::Object* shopObj = nullptr;
    /// The track picker (`LvlNrInterfaceTrackBtnMnr`).
    platform::Object* trackBtnObj = nullptr;
    /// The play button: back on with the level content after a race spun it away.
    platform::Object* playBtnObj = nullptr;
    /// Holds the look portraits "look01" ... "look05"; not owned.
    const platform::SpriteSheet* lookAllInOneLvlNrInterfaceAtlas = nullptr;
    /// The video tab (`screens::LvlNrInterfaceAdButtonManager`); may be null.
    platform::Object* advBtnLvlNrMgrObj = nullptr;
    /// The leaderboard button's wait picture, shown while "leaderboardWaitFL" is raised; may be
    /// null.
    platform::Object* leaderboardWaitObj = nullptr;
    /// The big-banana transition, played over the way into a race; may be null.
    platform::Object* transitionBananasObj = nullptr;
    /// The trophy map (`TrophyMapInterfaceManager`).
    platform::Object* trophyMapInterfaceObj = nullptr;

  private:
    playerdata::PlayerData* data();
    race::GameMngr* gameMngr();
    LvlNrInterfaceAdButtonManager* advBtnLvlNrMgr();
    StatisticsInterfaceManager* statistics();
    platform::Text* textOf(platform::Object* holder) const;
    /// Re-reads the level range of the current track.
    void loadLvlRange();

    platform::Text* nrLvlText = nullptr;
    platform::Text* textMoney = nullptr;
    playerdata::PlayerData* playerData = nullptr;
    std::int32_t actualLvl = 0;
    std::int32_t minLvl = 0;
    std::int32_t maxLvl = 0;
    std::int32_t actualNrTrack = 0;
    bool backBtnFL = false;
    /// The running hide opens the trophy map.
    bool trophyMapBtnFL = false;
    bool timeTrialFL = false;
    int leaderboardErrorCount_ = 0;
    /// The running hide belongs to the shop: entering it or leaving it.
    bool shopFL = false;
    /// When a shop hide ends: true switches the shop content off, false switches it on.
    bool shopOffFL = true;
};

} // namespace screens
