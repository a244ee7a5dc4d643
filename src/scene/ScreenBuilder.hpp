#pragma once

namespace platform {
class Object;
class Scene;
} // namespace platform

namespace playerdata {
class ProgressDataManager;
}

namespace screens {
class AnimationInformationInterfaceManager;
class CreditsInterfaceManager;
class DebugCanvasInterfaceManager;
class EndRaceInterfaceManager;
class LOMgr;
class LeaderboardInterfaceManager;
class LvlNrInterfaceManager;
class MainMenuManager;
class OptionsInterfaceManager;
class PauseInterfaceManager;
class TrophyMapInterfaceManager;
class TutorialInterfaceManager;
} // namespace screens

namespace race {
class AdvManager;
}

namespace scene {

/// Drawing order of the screens' canvases. The race screen (10) lies below the end-of-race,
/// pause and tutorial screens, which lie over a race; the big-banana transition (100) lies over
/// every screen and the debug text over everything.
inline constexpr int menuScreensSortingOrder = 20;
/// The board display lies over the level screen that opens it.
inline constexpr int leaderboardSortingOrder = 30;
/// The award screen and the options lie over the menu screens they open from.
inline constexpr int awardSortingOrder = 32;
inline constexpr int optionsSortingOrder = 35;
inline constexpr int endRaceSortingOrder = 50;
inline constexpr int pauseSortingOrder = 60;
inline constexpr int tutorialSortingOrder = 70;
/// The house-ad card lies over every screen and the big-banana transition, under the debug text.
inline constexpr int adSortingOrder = 150;
inline constexpr int debugSortingOrder = 200;
/// The save file's notice lies above every screen and the race transition.
inline constexpr int storeNoticeSortingOrder = 150;

/// What the screens need from the rest of the scene, and what they hand back for wiring.
///
/// The race side is wired to the screens by setting its references to the returned roots:
/// `GameMngr::tutorialInterfaceobj` = `tutorialInterfaceObj`,
/// `RaceInterfaceManager::pauseInterfaceObj` = `pauseInterfaceObj` and
/// `MiddleBellManager::endRaceInterfaceObj` = `endRaceInterfaceObj`.
struct ScreenRefs {
    // Given by the caller before `buildScreens`.
    /// Holder of the player data store.
    platform::Object* playerDataObj = nullptr;
    /// Holder of the race manager (`race::GameMngr`).
    platform::Object* gameMngrObj = nullptr;
    /// The race screen ("RaceInterface", with its `race::RaceInterfaceManager`).
    platform::Object* raceInterfaceObj = nullptr;
    /// Holder of the interface sounds (`scenery::AudioClipsManager`); when null, `buildScreens`
    /// makes one ("AudioClips") from the scene's synthesised sounds.
    platform::Object* audioClipsObj = nullptr;
    /// The big-banana transition ("TransitionBananas", with its
    /// `scenery::TransitionBananasManager`), played over every way into and out of a race; may be
    /// null (the screens then change without it).
    platform::Object* transitionBananasObj = nullptr;

    // Made by `buildScreens`, all top-level objects.
    /// "ProgressData": the economy rules.
    platform::Object* progressDataObj = nullptr;
    playerdata::ProgressDataManager* progressDataMgr = nullptr;
    /// "MainMenuInterface": on at launch; it shows itself when it starts.
    platform::Object* mainMenuInterfaceObj = nullptr;
    screens::MainMenuManager* mainMenuMgr = nullptr;
    /// "LvlNrInterface": the level screen, off until the menu opens it.
    platform::Object* lvlNrInterfaceObj = nullptr;
    screens::LvlNrInterfaceManager* lvlNrInterfaceMgr = nullptr;
    /// "EndRaceInterface", off until the player finishes.
    platform::Object* endRaceInterfaceObj = nullptr;
    screens::EndRaceInterfaceManager* endRaceInterfaceMgr = nullptr;
    /// "PauseInterface", off until the race screen's pause button.
    platform::Object* pauseInterfaceObj = nullptr;
    screens::PauseInterfaceManager* pauseInterfaceMgr = nullptr;
    /// "TutorialInterface", off until the race manager arms it on level 1.
    platform::Object* tutorialInterfaceObj = nullptr;
    screens::TutorialInterfaceManager* tutorialInterfaceMgr = nullptr;
    /// "CreditsInterface", off until the menu's credits button.
    platform::Object* creditsInterfaceObj = nullptr;
    screens::CreditsInterfaceManager* creditsInterfaceMgr = nullptr;
    /// "Advertisement": the rewarded videos (`race::AdvManager`); the race manager's
    /// `advertisementObj`.
    platform::Object* advertisementObj = nullptr;
    race::AdvManager* advMgr = nullptr;
    /// "AdInterface": the house-ad card, off until a video plays.
    platform::Object* adInterfaceObj = nullptr;
    /// "TrophyMapInterface", off until the level screen's trophy-map button.
    platform::Object* trophyMapInterfaceObj = nullptr;
    screens::TrophyMapInterfaceManager* trophyMapInterfaceMgr = nullptr;
    /// "AnimationInformationInterface": the award screen, off until an award plays.
    platform::Object* animationInformationInterfaceObj = nullptr;
    screens::AnimationInformationInterfaceManager* animationInformationInterfaceMgr = nullptr;
    /// "OptionsInterface", off until the main menu's options button.
    platform::Object* optionsInterfaceObj = nullptr;
    screens::OptionsInterfaceManager* optionsInterfaceMgr = nullptr;
    /// The Other page's upgrade reset, hidden until the credits' seventh tap reveals it.
    platform::Object* developResetBtnObj = nullptr;
    /// "DebugCanvasInterface": the debug text, on and empty.
    platform::Object* debugCanvasInterfaceObj = nullptr;
    screens::DebugCanvasInterfaceManager* debugCanvasInterfaceMgr = nullptr;
    /// "LOMgr": the level screen's leaderboard button's flow ("leaderboardBtn").
    screens::LOMgr* loMgr = nullptr;
    /// "LeaderboardInterface": the board display, off until the leaderboards are shown.
    platform::Object* leaderboardInterfaceObj = nullptr;
    screens::LeaderboardInterfaceManager* leaderboardInterfaceMgr = nullptr;
};

/// Builds the screens around the race under the scene's root, with their layouts, clips and
/// sounds, wired to each other and to the objects given in `refs`: the main menu, the level
/// screen with its upgrade and statistics panels, the end-of-race screen, the pause screen, the
/// tutorial, the credits and the debug text, and the economy rules they share. The scene's
/// assets must be loaded; they and the scene's sounds outlive the scene. Build it after the
/// interface system, so the screens' button handlers run first in a frame.
void buildScreens(platform::Scene& scene, ScreenRefs& refs);

} // namespace scene
