/*
 * Runs the opening of a race screen and passes calls on to its panels. Switching on starts the
 * fade-out; its end, reported by the animator, starts the countdown, or leaves it waiting for
 * `frame` to start once the tutorial is no longer pending. The sound button changes the stored
 * option first and then applies it to volume and picture. Timer, lap and place calls go through to
 * the middle panel, looked up anew on each call so that they work before `start`, and do nothing
 * when there is no panel.
 */
#include "race/RaceInterfaceManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteSheet.hpp"
#include "engine/ui/Image.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/CountingDownManager.hpp"
#include "race/MiddleBellManager.hpp"
#include "race/RaceScreens.hpp"
#include "race/TrackManager.hpp"
#include "race/UpBellManager.hpp"
#include "scenery/ComplimentManager.hpp"

namespace race {

namespace {

UpBellManager* upBellOf(platform::Object* holder)
{
    return holder != nullptr ? holder->get<UpBellManager>() : nullptr;
}

} // namespace

RaceInterfaceManager::RaceInterfaceManager()
{
    // The animator's clips call the first two by these strings, so a renamed method must keep its
    // string or the clips must change with it.
    expose("animatorEndFadeOut", [this] { animatorEndFadeOut(); });
    expose("animatorEndPulseTimeLap", [this] { animatorEndPulseTimeLap(); });
    expose("soundsBtn", [this] { soundsBtn(); });
    expose("pauseBtn", [this] { pauseBtn(); });
}

void RaceInterfaceManager::start()
{
    middleBellMngr = getMiddleBell();
    if (middleBellMngr != nullptr) {
        middleBellMngr->setAnimator(animator);
    }
}

MiddleBellManager* RaceInterfaceManager::getMiddleBell() const
{
    return middleBellObj != nullptr ? middleBellObj->get<MiddleBellManager>() : nullptr;
}

void RaceInterfaceManager::animatorStartFadeOut(std::int32_t _actualTrack)
{
    // The overlay is switched on before its animation is asked for; `animatorEndFadeOut` undoes
    // both.
    if (topgroundObj != nullptr) {
        topgroundObj->setActive(true);
    }
    if (animator != nullptr) {
        animator->setBool("fadeOutFL", true);
    }
    refreshTextHwMnMoney();
    // Applies the stored option to the volume and the button at each showing, so a change made
    // elsewhere takes effect here.
    checkSoundsBtnOption();
    scenery::ComplimentManager::resetCollisionCounter(_actualTrack, getComplimentObj());
}

void RaceInterfaceManager::animatorEndFadeOut()
{
    if (animator != nullptr) {
        // Cleared so that the next showing can raise it again and replay the fade.
        animator->setBool("fadeOutFL", false);
    }
    if (topgroundObj != nullptr) {
        topgroundObj->setActive(false);
    }
    // Decided once, at the end of the fade: with no tutorial pending the countdown starts in this
    // same call, otherwise `frame` takes over.
    countdownWaitsFL = tutorialPending();
    if (!countdownWaitsFL) {
        startCountdown();
    }
}

void RaceInterfaceManager::frame()
{
    if (countdownWaitsFL && !tutorialPending()) {
        // Cleared before the start so that the countdown is started once and not again in each
        // following frame.
        countdownWaitsFL = false;
        startCountdown();
    }
}

bool RaceInterfaceManager::tutorialPending() const
{
    // The tutorial screen is optional; without one nothing is pending and the countdown does not
    // wait.
    if (tutorialInterfaceObj == nullptr) {
        return false;
    }
    const auto* tutorial = tutorialInterfaceObj->get<TutorialScreen>();
    return tutorial != nullptr && tutorial->tutorialPending();
}

void RaceInterfaceManager::startCountdown()
{
    if (countingDownObj != nullptr) {
        if (auto* countingDown = countingDownObj->get<CountingDownManager>()) {
            countingDown->animatorStartCounting();
        }
    }
}

void RaceInterfaceManager::refreshTextHwMnMoney()
{
    if (UpBellManager* upBell = upBellOf(upBellObj)) {
        upBell->refreshTextHwMnMoney();
    }
}

void RaceInterfaceManager::setTextNrLevel(std::int32_t _nrLvl)
{
    if (UpBellManager* upBell = upBellOf(upBellObj)) {
        upBell->setTextNrLevel(_nrLvl);
    }
}

void RaceInterfaceManager::checkSoundsBtnOption()
{
    auto* playerData =
        playerDataObj != nullptr ? playerDataObj->get<playerdata::PlayerData>() : nullptr;
    // Without player data there is no stored option to follow, so volume and picture stay as they
    // are.
    if (playerData == nullptr) {
        return;
    }
    const bool on = playerData->getOptSoundSoundsAll();
    // The volume does not depend on the button: it is set even when the button or its atlas is
    // absent.
    if (platform::AudioDevice* audio = scene().context().audio) {
        audio->setGlobalVolume(on ? 1.0f : 0.0f);
    }
    if (soundBtnObj != nullptr && soundBtnAtlas != nullptr) {
        if (auto* image = soundBtnObj->get<platform::Image>()) {
            image->setSprite(soundBtnAtlas->find(on ? "soundButtonON" : "soundButtonOFF"));
        }
    }
}

void RaceInterfaceManager::soundsBtn()
{
    platform::Log::line("soundBtn...");
    auto* playerData =
        playerDataObj != nullptr ? playerDataObj->get<playerdata::PlayerData>() : nullptr;
    if (playerData != nullptr) {
        // The new value has to be stored before `checkSoundsBtnOption`, which reads it back. With
        // sounds on, a press stores off, sets the volume to 0 and shows "soundButtonOFF".
        playerData->setOptSoundSoundsAll(!playerData->getOptSoundSoundsAll());
    }
    checkSoundsBtnOption();
}

void RaceInterfaceManager::pauseBtn()
{
    // The race and lap clocks are fed from game time, so they stand still as well and the pause
    // does not count in the lap.
    scene().time().timeScale = 0.0f;
    if (pauseInterfaceObj != nullptr) {
        pauseInterfaceObj->setActive(true);
    }
}

void RaceInterfaceManager::gameDevReset()
{
    scene().requestReload();
}

void RaceInterfaceManager::setBeginTextHwMnLap(std::int32_t _hwMn)
{
    if (MiddleBellManager* middleBell = getMiddleBell()) {
        middleBell->setBeginTextHwMnLap(_hwMn);
    }
}

void RaceInterfaceManager::setBeginTextPosition(std::int32_t _hwMn, std::int32_t _position)
{
    if (MiddleBellManager* middleBell = getMiddleBell()) {
        middleBell->setBeginTextPosition(_hwMn, _position);
    }
}

void RaceInterfaceManager::setRunTimersFL(bool _FL)
{
    if (MiddleBellManager* middleBell = getMiddleBell()) {
        middleBell->setRunTimersFL(_FL);
    }
}

void RaceInterfaceManager::animatorEndPulseTimeLap()
{
    if (MiddleBellManager* middleBell = getMiddleBell()) {
        // The lap text runs again from the next frame on, showing the new lap, which has been
        // counting since the line was crossed.
        middleBell->endAnimationPulseTimerLap();
    }
    if (animator != nullptr) {
        // Lowered here so that the next completed lap can raise it for a new pulse.
        animator->setBool("pulseLapTimeFL", false);
    }
}

void RaceInterfaceManager::resetRaceData()
{
    if (MiddleBellManager* middleBell = getMiddleBell()) {
        // Stopping takes the running lap as a best lap candidate, and `resetTimers` then forgets
        // it. In the reverse order a race left 4 s into a lap could leave 4 s as the best lap of
        // the next race.
        middleBell->setRunTimersFL(false);
        middleBell->resetTimers();
    }
}

void RaceInterfaceManager::setRaceInterfacePosition(TrackManager& _trackMgr)
{
    if (MiddleBellManager* middleBell = getMiddleBell()) {
        middleBell->setRaceInterfacePosition(_trackMgr);
    }
    // Outside the test above, because the countdown is placed whether or not there is a middle
    // panel.
    TrackManager::setTransformSceneObject(countingDownObj, _trackMgr.posCountingDown);
}

void RaceInterfaceManager::setOff()
{
    // The compliment text is an object of its own and is hidden by its own manager, apart from
    // switching off this screen's object below.
    if (complimentObj != nullptr) {
        if (auto* compliment = complimentObj->get<scenery::ComplimentManager>()) {
            compliment->setOffComplimentText();
        }
    }
    object().setActive(false);
}

void RaceInterfaceManager::references(platform::References& refs) const
{
    // `tutorialInterfaceObj` is left out of the required references because it is optional, and
    // `tutorialPending` copes with its absence.
    refs.required("animator", animator);
    refs.required("topgroundObj", topgroundObj);
    refs.required("countingDownObj", countingDownObj);
    refs.required("pauseInterfaceObj", pauseInterfaceObj);
    refs.required("upBellObj", upBellObj);
    refs.required("middleBellObj", middleBellObj);
    refs.required("soundBtnAtlas", soundBtnAtlas);
    refs.required("soundBtnObj", soundBtnObj);
    refs.required("playerDataObj", playerDataObj);
    refs.required("complimentObj", complimentObj);
}

} // namespace race
