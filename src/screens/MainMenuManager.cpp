/*
 * Runs the first screen as a pair of animator clips, each started by raising a flag and finished
 * by a callback that lowers it again. The top-ground object is switched on when a clip starts and
 * off when it ends. Start and credits share one leaving clip, so creditsBtnFL carries the choice
 * from the press to animatorEndStartBtn, which switches the menu off and opens the chosen screen.
 */
#include "screens/MainMenuManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/RaceInterfaceManager.hpp"
#include "screens/CreditsInterfaceManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "screens/ObjectLinks.hpp"
#include "screens/OptionsInterfaceManager.hpp"

#include <string>

namespace screens {

MainMenuManager::MainMenuManager()
{
    // The clips reach these handlers by string, so the names must match the ones the clips call;
    // otherwise the top-ground object stays on and the menu never hands over.
    expose("animatorEndShowMenu", [this] { animatorEndShowMenu(); });
    expose("animatorEndStartBtn", [this] { animatorEndStartBtn(); });
}

void MainMenuManager::start()
{
    checkSoundsAll();
    animatorStartShowMenu();
}

void MainMenuManager::checkSoundsAll()
{
    auto* playerData = componentOf<playerdata::PlayerData>(playerDataObj);
    if (playerData == nullptr) {
        return;
    }
    const bool soundsAll = playerData->getOptSoundSoundsAll();
    platform::Log::line(std::string("tmpSoundsAllFL: ") + (soundsAll ? "True" : "False"));
    // Without an audio device the option is still logged, and only the volume step is skipped.
    if (platform::AudioDevice* audio = scene().context().audio) {
        audio->setGlobalVolume(soundsAll ? 1.0f : 0.0f);
    }
}

void MainMenuManager::animatorStartShowMenu()
{
    // The leaving clip ends by switching this object off, so coming back has to switch it on again
    // before raising the flag.
    object().setActive(true);
    setActive(topgroundObj, true);
    if (animator != nullptr) {
        animator->setBool("menuShowFL", true);
    }
}

void MainMenuManager::animatorEndShowMenu()
{
    setActive(topgroundObj, false);
    if (animator != nullptr) {
        animator->setBool("menuShowFL", false);
    }
}

void MainMenuManager::animatorStartStartBtn()
{
    setActive(topgroundObj, true);
    if (animator != nullptr) {
        animator->setBool("startBtnFL", true);
    }
    // The credits button comes through here too, so the race screen is put away on both ways out.
    if (auto* raceScreen = componentOf<race::RaceInterfaceManager>(raceInterfaceObj)) {
        raceScreen->setOff();
    }
}

void MainMenuManager::creditsBtn()
{
    // Set before the shared leaving clip starts, because animatorEndStartBtn reads it to choose
    // the next screen.
    creditsBtnFL = true;
    animatorStartStartBtn();
}

void MainMenuManager::animatorEndStartBtn()
{
    if (animator != nullptr) {
        animator->setBool("startBtnFL", false);
    }
    setActive(topgroundObj, false);
    object().setActive(false);
    if (creditsBtnFL) {
        // Cleared at once, or the next press of the start button would lead to the credits again.
        creditsBtnFL = false;
        if (auto* credits = componentOf<CreditsInterfaceManager>(creditsInterfaceObj)) {
            credits->animatorShowStart();
        }
        return;
    }
    setActive(lvlNrInterfaceObj, true);
    if (auto* levelScreen = componentOf<LvlNrInterfaceManager>(lvlNrInterfaceObj)) {
        levelScreen->animatorStartShow();
    }
}

void MainMenuManager::appQuit()
{
    scene().requestQuit();
}

void MainMenuManager::optionsBtn()
{
    if (auto* options = componentOf<OptionsInterfaceManager>(optionsInterfaceObj)) {
        options->optionsInterfaceOn();
    }
}

void MainMenuManager::references(platform::References& refs) const
{
    refs.required("animator", animator);
    refs.required("raceInterfaceObj", raceInterfaceObj);
    refs.required("lvlNrInterfaceObj", lvlNrInterfaceObj);
    refs.required("topgroundObj", topgroundObj);
    refs.required("playerDataObj", playerDataObj);
    refs.required("creditsInterfaceObj", creditsInterfaceObj);
    refs.required("optionsInterfaceObj", optionsInterfaceObj);
}

} // namespace screens
