#include "screens/PauseInterfaceManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/AdvManager.hpp"
#include "race/GameMngr.hpp"
#include "race/RaceInterfaceManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "screens/ObjectLinks.hpp"

namespace screens {

PauseInterfaceManager::PauseInterfaceManager()
{
    expose("animatorEndEndBtn", [this] { animatorEndEndBtn(); });
    expose("animatorEndRestartBtn", [this] { animatorEndRestartBtn(); });
}

void PauseInterfaceManager::setSoundsMute(bool _FL)
{
    auto* playerData = componentOf<playerdata::PlayerData>(playerDataObj);
    if (playerData == nullptr || !playerData->getOptSoundSoundsAll()) {
        return;
    }
    if (platform::AudioDevice* audio = scene().context().audio) {
        audio->setGlobalVolume(_FL ? 0.0f : 1.0f);
    }
}

void PauseInterfaceManager::continueBtn()
{
    object().setActive(false);
    scene().time().timeScale = 1.0f;
    setSoundsMute(false);
}

void PauseInterfaceManager::animatorStartEndBtn()
{
    startLeaving(false);
    if (animator != nullptr) {
        animator->setBool("disappearFL", true);
    }
}

void PauseInterfaceManager::animatorEndEndBtn()
{
    if (animator != nullptr) {
        animator->setBool("disappearFL", false);
    }
    leaveRace();
    setActive(lvlNrInterfaceObj, true);
    if (auto* levelScreen = componentOf<LvlNrInterfaceManager>(lvlNrInterfaceObj)) {
        // Its show sets the volume back from the all-sound option.
        levelScreen->animatorStartShow();
    }
}

void PauseInterfaceManager::animatorStartRestartBtn()
{
    startLeaving(true);
    if (animator != nullptr) {
        animator->setBool("restartFL", true);
    }
}

void PauseInterfaceManager::startLeaving(bool checkAdvFL)
{
    // Time runs again so that the leaving clip can play.
    scene().time().timeScale = 1.0f;
    setSoundsMute(true);
    setActive(topgroundObj, true);
    // A race left within a second of its loading would have its tutorial freeze the game again
    // in the middle of the leaving clip; switching the tutorial off drops its timed appearance.
    setActive(tutorialInterfaceObj, false);
    auto* races = componentOf<race::GameMngr>(gameMngrObj);
    race::AdvManager* ads = races != nullptr ? races->getAdvMgr() : nullptr;
    // The restart of a practice race does not count towards the periodic video.
    if (checkAdvFL && ads != nullptr && !races->isPracticeRace()) {
        ads->checkAdv();
    }
    // The leaving clips end 0.35 and 0.4 s in, while the bananas cover the screen; a video due
    // now holds both (the time scale is 0) until it has gone.
    playBigBananaTransitionAfterVideo(transitionBananasObj, ads);
}

void PauseInterfaceManager::animatorEndRestartBtn()
{
    if (animator != nullptr) {
        animator->setBool("restartFL", false);
    }
    leaveRace();
    if (auto* races = componentOf<race::GameMngr>(gameMngrObj)) {
        // The race screen's fade-in sets the volume back from the all-sound option.
        races->loadLvlRestart();
        races->raceInterfaceStart();
    }
}

void PauseInterfaceManager::leaveRace()
{
    setActive(topgroundObj, false);
    object().setActive(false);
    if (auto* raceScreen = componentOf<race::RaceInterfaceManager>(raceInterfaceObj)) {
        raceScreen->resetRaceData();
    }
    setActive(raceInterfaceObj, false);
    if (auto* races = componentOf<race::GameMngr>(gameMngrObj)) {
        races->forceEndLvl();
    }
}

void PauseInterfaceManager::references(platform::References& refs) const
{
    refs.required("lvlNrInterfaceObj", lvlNrInterfaceObj);
    refs.required("raceInterfaceObj", raceInterfaceObj);
    refs.required("gameMngrObj", gameMngrObj);
    refs.required("playerDataObj", playerDataObj);
    refs.required("topgroundObj", topgroundObj);
    refs.required("animator", animator);
    refs.required("tutorialInterfaceObj", tutorialInterfaceObj);
    refs.required("transitionBananasObj", transitionBananasObj);
}

} // namespace screens
