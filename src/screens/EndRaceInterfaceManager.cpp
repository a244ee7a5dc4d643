/*
 * Fills in the card after a race, settles records and unlocks, and decides what opens when the
 * card leaves. showEndRaceInterface does the first part in a fixed order, since flags and texts
 * set by one step are read or replaced by a later one. Buttons note a choice in a flag and start
 * the leaving clip; animatorEndDisappear, called at that clip's end, tears the race down and acts
 * on the flags. They are tried in the order watch again, restart, award, with the level screen as
 * the default. Practice races and replays skip prizes, records and unlocks.
 */
#include "screens/EndRaceInterfaceManager.hpp"

#include "engine/replay/RaceRecorder.hpp"
#include "race/GhostManager.hpp"
#include "race/LapGhost.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/References.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ProgressDataManager.hpp"
#include "race/AdvManager.hpp"
#include "race/GameMngr.hpp"
#include "race/MiddleBellManager.hpp"
#include "race/RaceInterfaceManager.hpp"
#include "screens/AdvBtnManagerEndRace.hpp"
#include "screens/AnimationInformationInterfaceManager.hpp"
#include "screens/LvlNrInterfaceManager.hpp"
#include "screens/ObjectLinks.hpp"

#include <algorithm>
#include <string>

namespace screens {

namespace {

void write(platform::Object* holder, const std::string& value)
{
    if (auto* text = componentOf<platform::Text>(holder)) {
        text->setText(value);
    }
}

/// Whether an unlock to `highestLvl` passed a tenth level (10, 20, ...): the award screen's turn.
bool passedTenthLevel(std::int32_t highestLvl)
{
    // The lower bound keeps out level 1, for which (1 - 1) % 10 is 0 as well. 11 and 21 pass; 20
    // gives 19 % 10 = 9 and does not.
    return highestLvl >= 11 && (highestLvl - 1) % 10 == 0;
}

} // namespace

EndRaceInterfaceManager::EndRaceInterfaceManager()
{
    expose("animatorEndShowEndRace", [this] { animatorEndShowEndRace(); });
    expose("animatorEndDisappear", [this] { animatorEndDisappear(); });
    expose("animatorRecordInfoStart", [this] { animatorRecordInfoStart(); });
    expose("animatorRecordInfoEnd", [this] { animatorRecordInfoEnd(); });
    expose("animatorShowCashForAdEnd", [this] { animatorShowCashForAdEnd(); });
}

race::AdvManager* EndRaceInterfaceManager::advMgr()
{
    auto* races = componentOf<race::GameMngr>(gameMngrObj);
    return races != nullptr ? races->getAdvMgr() : nullptr;
}

void EndRaceInterfaceManager::start()
{
    progress();
}

playerdata::ProgressDataManager* EndRaceInterfaceManager::progress()
{
    if (progressDataMgr == nullptr) {
        progressDataMgr = componentOf<playerdata::ProgressDataManager>(progressDataObj);
    }
    return progressDataMgr;
}

void EndRaceInterfaceManager::showEndRaceInterface(std::int32_t _playerPlace, float _timeRace,
                                                   float _timeBestLap)
{
    object().setActive(true);
    // The overlay keeps the buttons from being pressed while the screen is still flying in.
    setActive(topgroundObj, true);
    setInfosText(_playerPlace, _timeRace, _timeBestLap);
    write(textPlaceObj, std::to_string(_playerPlace));
    if (auto* medal = componentOf<platform::Image>(placeIconObj)) {
        // Places 1 to 4 map to entries 0 to 3, and anything from fifth down shares the last: 6
        // clamps to 4, entry 3. A place of 0 or less takes the first.
        const auto index = static_cast<std::size_t>(std::clamp(_playerPlace, 1, 4) - 1);
        if (placeMedals[index] != nullptr) {
            medal->setSprite(placeMedals[index]);
        }
    }
    // The music's sting when the music plays, the jingle otherwise.
    if (!(playSting && playSting(_playerPlace <= 1))) {
        if (platform::AudioSource* jingle = _playerPlace <= 1 ? victorySound : failSound) {
            jingle->play();
        }
    }
    if (animator != nullptr) {
        animator->setBool("showEndRaceFL", true);
    }
    // Must run before checkRecordAnimation, which shows what this sets, and after setInfosText,
    // whose prize is for the level just raced.
    endRaceDataCheck(_playerPlace, _timeRace, _timeBestLap);
    checkRecordAnimation();
    const auto* races = componentOf<race::GameMngr>(gameMngrObj);
    // A practice race still counts here; only a replay is left out.
    if (playerdata::ProgressDataManager* rules = progress();
        rules != nullptr && !(races != nullptr && races->isReplay())) {
        if (playerdata::PlayerData* data = rules->getPlayerData()) {
            // Each finished race wears the tire traces of later races a little darker.
            data->deltaTraceOfTiresColorDarkOdd(0.01f, 0.8f);
        }
    }
    setStatistics(_playerPlace);
    // Comes last, because a time trial hides the practice text and overwrites the lap time that
    // setInfosText wrote.
    showTimeTrial();
}

void EndRaceInterfaceManager::updateTextTimer(float _time, platform::Object* _min,
                                              platform::Object* _sec, platform::Object* _mill)
{
    const race::MiddleBellManager::TimeTexts parts = race::MiddleBellManager::formatTime(_time);
    write(_min, parts[0]);
    write(_sec, parts[1]);
    write(_mill, parts[2]);
}

void EndRaceInterfaceManager::setInfosText(std::int32_t _playerPlace, float _timeRace,
                                           float _timeBestLap)
{
    updateTextTimer(_timeRace, timeRaceInfoMinuteObj, timeRaceInfoSecondObj, timeRaceInfoMilliObj);
    updateTextTimer(_timeBestLap, timeLapInfoMinuteObj, timeLapInfoSecondObj, timeLapInfoMilliObj);
    // The level the race was really ridden on, which a race from the command line may not have
    // selected on the level screen.
    const auto* races = componentOf<race::GameMngr>(gameMngrObj);
    auto* levelScreen = componentOf<LvlNrInterfaceManager>(lvlNrInterfaceObj);
    // Without a game manager the level screen's selection stands in, and level 1 when neither is
    // there.
    const std::int32_t lvl = races != nullptr         ? races->getActualLvl()
                             : levelScreen != nullptr ? levelScreen->getActualLvl()
                                                      : 1;
    const std::int32_t prize = progress() != nullptr ? progressDataMgr->moneyForWinLvl(lvl) : 0;
    // The cash text's parent is what gets switched, so the whole panel goes with it.
    platform::Object* prizePanel =
        textMoneyHwMnObj != nullptr ? textMoneyHwMnObj->parent() : nullptr;
    const bool practice = races != nullptr && (races->isPracticeRace() || races->isReplay());
    setActive(textPracticeObj, practice);
    write(textPracticeObj, races != nullptr && races->isReplay()
                               ? "REPLAY\nnothing paid or counted"
                               : "PRACTICE RACE\nno prize, record or unlock");
    setActive(prizePanel, !practice);
    setActive(textNoPrizeObj, false);
    if (practice) {
        write(textMoneyHwMnObj, "0$");
    } else if (_playerPlace <= 1) {
        write(textMoneyHwMnObj, std::to_string(prize) + "$");
    } else {
        write(textMoneyHwMnObj, "0$");
        setActive(prizePanel, false);
        // Only a win pays: the empty place says what this level would have paid.
        write(textNoPrizeObj, prize > 0 ? "win to earn " + std::to_string(prize) + "$"
                                        : std::string("no prize on this level"));
        setActive(textNoPrizeObj, true);
    }
    if (auto* adButton = componentOf<AdvBtnManagerEndRace>(advBtnObj)) {
        if (practice) {
            adButton->setOnOff(false, false); // a practice race offers no cash for a video
        } else {
            // The full winner's prize goes in whatever the place; the button works out its share.
            // The callback captures this object and may run much later, after the video.
            adButton->checkAdv(_playerPlace, lvl, prize, [this] { animatorShowCashForAdStart(); });
        }
    }
}

void EndRaceInterfaceManager::endRaceDataCheck(std::int32_t _place, float _timeRace,
                                               float _timeBestLap)
{
    playerdata::ProgressDataManager* rules = progress();
    if (rules == nullptr) {
        return;
    }
    if (const auto* races = componentOf<race::GameMngr>(gameMngrObj);
        races != nullptr && (races->isPracticeRace() || races->isReplay())) {
        // A practice race pays, records and unlocks nothing; nor does a replay.
        recordTextBestLapEverFL = false;
        // Cleared rather than left as they were, so checkRecordAnimation shows nothing for this
        // race.
        recordTextBestLapLvlFL = false;
        recordTextBestRaceLvlFL = false;
        recordTextBestRaceFoeFL = false;
        if (auto* caption = componentOf<platform::Text>(nextBtnTextObj)) {
            caption->setText("End");
            caption->setFontSize(50);
        }
        setActive(restartBtnObj, true);
        return;
    }
    // Records first, so they are filed under the level just raced before an unlock moves the
    // selected level on.
    recordTextBestLapEverFL = rules->checkLapRecordEver(_timeBestLap);
    // All four checks run in full, as each files its own record; joining them with || would skip
    // the later ones after a first hit.
    recordTextBestLapLvlFL = rules->checkLapRecordThisLvlPlayerData(_timeBestLap);
    recordTextBestRaceLvlFL = rules->checkRaceRecordThisLvlPlayerData(_timeRace);
    recordTextBestRaceFoeFL = rules->checkRaceRecordNrOppPlayerData(_timeRace);

    auto* caption = componentOf<platform::Text>(nextBtnTextObj);
    if (rules->endRace(_place)) {
        if (caption != nullptr) {
            caption->setText("Unlock Next");
            caption->setFontSize(44);
        }
        setActive(restartBtnObj, false);
        playerdata::PlayerData* data = rules->getPlayerData();
        // getMaxLvl is read after endRace, so it is the new highest level: unlocking 11 books the
        // award screen, unlocking 12 does not.
        if (data != nullptr && passedTenthLevel(data->getMaxLvl())) {
            showAnimationInformationFL = true;
        }
        return;
    }
    if (caption != nullptr) {
        // Sets text and size back, as an earlier unlock may have left the longer caption at 44.
        caption->setText("End");
        caption->setFontSize(50);
    }
    setActive(restartBtnObj, true);
}

void EndRaceInterfaceManager::checkRecordAnimation()
{
    bool anyShown = false;
    // An all-time lap record outranks the level's, so at most one lap text shows; the race texts
    // below work the same way, with the record for this number of opponents first.
    if (recordTextBestLapEverFL) {
        setActive(recordTextBestLapEverObj, true);
        anyShown = true;
    } else if (recordTextBestLapLvlFL) {
        setActive(recordTextBestLapLvlObj, true);
        anyShown = true;
    }
    if (recordTextBestRaceFoeFL) {
        auto* races = componentOf<race::GameMngr>(gameMngrObj);
        // The player's own banana is taken off: 4 bananas read "3 opponents", 2 read "1 opponent".
        // Without a game manager 1 is assumed.
        const std::int32_t opponents = races != nullptr ? races->getHwMnBananas() - 1 : 1;
        write(recordTextBestRaceFoeObj, "new best race\nwhen " + std::to_string(opponents) +
                                            (opponents < 2 ? " opponent" : " opponents"));
        setActive(recordTextBestRaceFoeObj, true);
        anyShown = true;
    } else if (recordTextBestRaceLvlFL) {
        setActive(recordTextBestRaceLvlObj, true);
        anyShown = true;
    }
    if (anyShown) {
        setActive(recordTextRecordObj, true);
    }
}

void EndRaceInterfaceManager::setStatistics(std::int32_t _playerPlace)
{
    if (auto* races = componentOf<race::GameMngr>(gameMngrObj)) {
        races->statsEndRace(_playerPlace);
    }
}

void EndRaceInterfaceManager::resetRecordFL()
{
    // Flags and texts are cleared together on leaving. checkRecordAnimation only switches texts
    // on, so one left showing would turn up again after the next race.
    recordTextBestLapEverFL = false;
    recordTextBestLapLvlFL = false;
    recordTextBestRaceLvlFL = false;
    recordTextBestRaceFoeFL = false;
    setActive(recordTextRecordObj, false);
    setActive(recordTextBestLapLvlObj, false);
    setActive(recordTextBestLapEverObj, false);
    setActive(recordTextBestRaceLvlObj, false);
    setActive(recordTextBestRaceFoeObj, false);
}

void EndRaceInterfaceManager::setRestartInteractable(bool on)
{
    // The race just run can be watched again once it is recorded (or is itself a replay).
    const platform::RaceRecorder* recorder = scene().context().recorder;
    // Switching off hides this button and the ghost one, while the restart button stays as it is
    // and only stops reacting.
    setActive(watchAgainBtnObj, on && recorder != nullptr && recorder->hasRace());
    const auto* races = componentOf<race::GameMngr>(gameMngrObj);
    setActive(raceGhostBtnObj, on && races != nullptr && races->isTimeTrial());
    if (auto* button = componentOf<platform::Button>(restartBtnObj)) {
        button->setInteractable(on);
    }
}

void EndRaceInterfaceManager::animatorEndShowEndRace()
{
    if (animator != nullptr) {
        animator->setBool("showEndRaceFL", false);
    }
    // The overlay goes and the buttons wake together, now that the card is in place.
    setActive(topgroundObj, false);
    setRestartInteractable(true);
}

void EndRaceInterfaceManager::animatorStartDisappear()
{
    // Blocks further presses while the card leaves, so the choice already noted in the flags can't
    // change.
    setActive(topgroundObj, true);
    // The leaving clip ends 0.4 s in, while the bananas cover the screen: the race is torn down
    // and the next screen opens out of sight. A video due for a restart holds both until it has
    // gone.
    playBigBananaTransitionAfterVideo(transitionBananasObj, advMgr());
    if (animator != nullptr) {
        animator->setBool("disappearFL", true);
    }
}

void EndRaceInterfaceManager::raceGhostBtn()
{
    // The same flag as a restart, but without its check for the periodic video;
    // animatorEndDisappear loads a time trial again because the race still is one.
    restartFL = true;
    animatorStartDisappear();
}

void EndRaceInterfaceManager::showTimeTrial()
{
    const auto* races = componentOf<race::GameMngr>(gameMngrObj);
    const bool trial = races != nullptr && races->isTimeTrial();
    setActive(textTimeTrialObj, trial);
    if (!trial) {
        return;
    }
    setActive(textPracticeObj, false);
    // gameMngrObj can't be null here: the game manager was just found on it.
    auto* ghosts = gameMngrObj->get<race::GhostManager>();
    if (ghosts == nullptr) {
        return;
    }
    ghosts->checkLap();
    std::string lapsText = "laps";
    std::int64_t best = 0;
    for (const std::int64_t ms : ghosts->lapTimes()) {
        lapsText += " " + race::LapGhost::secondsText(ms);
        // 0 means no lap yet, since a plain min would stay at 0. Laps of 31200 and 30500 ms set
        // best to 31200, then 30500; with no laps it stays 0.
        best = best == 0 ? ms : std::min(best, ms);
    }
    std::string second = "best " + race::LapGhost::secondsText(best);
    // A ghost time of 0 means there was none to beat, so no gap is worked out.
    second += ghosts->ghostAtStartMs() > 0
                  ? "  ghost " + race::LapGhost::gapText(best, ghosts->ghostAtStartMs())
                  : "  the first ghost";
    write(textTimeTrialObj, lapsText + "\n" + second);
    // The best lap as the ghost counts it, so the card's figures agree with each other.
    updateTextTimer(static_cast<float>(static_cast<double>(best) / 1000.0), timeLapInfoMinuteObj,
                    timeLapInfoSecondObj, timeLapInfoMilliObj);
}

void EndRaceInterfaceManager::watchAgainBtn()
{
    // Only notes the wish; the replay starts in animatorEndDisappear, once the race has been torn
    // down.
    watchAgainFL = true;
    animatorStartDisappear();
}

void EndRaceInterfaceManager::restartBtn()
{
    restartFL = true;
    const auto* races = componentOf<race::GameMngr>(gameMngrObj);
    // The restart of a practice race does not count towards the periodic video.
    if (race::AdvManager* ads = advMgr();
        ads != nullptr && !(races && (races->isPracticeRace() || races->isReplay()))) {
        // Comes before animatorStartDisappear, which hands the same ad manager to the transition
        // so that a video due now can hold it back.
        ads->checkAdv();
    }
    animatorStartDisappear();
}

// Every way out passes through the same teardown before the flags are looked at, so whichever
// screen or race comes next starts with the card reset and the old level ended.
void EndRaceInterfaceManager::animatorEndDisappear()
{
    if (animator != nullptr) {
        animator->setBool("disappearFL", false);
    }
    resetRecordFL();
    setRestartInteractable(false);
    setActive(topgroundObj, false);
    object().setActive(false);
    if (auto* raceScreen = componentOf<race::RaceInterfaceManager>(raceInterfaceObj)) {
        raceScreen->resetRaceData();
    }
    setActive(raceInterfaceObj, false);
    auto* races = componentOf<race::GameMngr>(gameMngrObj);
    if (races != nullptr) {
        races->forceEndLvl();
    }
    platform::RaceRecorder* recorder = scene().context().recorder;
    if (watchAgainFL && races != nullptr && recorder != nullptr && recorder->lastRecorded()) {
        watchAgainFL = false;
        // Belongs to the recorder and is read again after play, so play has to leave the last
        // recording in place.
        const platform::RaceRecording& last = *recorder->lastRecorded();
        // Playback is set going before the level loads, and the track, level and time trial
        // setting come from the recording, not from the current race.
        recorder->play(last);
        if (last.setting("timeTrial") == "1") {
            races->loadTimeTrial(last.track, last.level);
        } else {
            races->loadLvl(last.track, last.level);
        }
        races->raceInterfaceStart();
        return;
    }
    // A wish that could not be met is dropped here, or it would come up again after a later race.
    watchAgainFL = false;
    if (restartFL) {
        restartFL = false;
        // Mode, track and level are asked for after forceEndLvl, so they have to survive it.
        if (races != nullptr && races->isTimeTrial()) {
            races->loadTimeTrial(races->getActualtrack(), races->getActualLvl());
            races->raceInterfaceStart();
        } else if (races != nullptr) {
            races->loadLvl(races->getActualtrack(), races->getActualLvl());
            races->raceInterfaceStart();
        }
        return;
    }
    // Neither path above clears this flag, so an award earned before watching again is shown when
    // the card leaves after the replay.
    if (showAnimationInformationFL) {
        showAnimationInformationFL = false;
        playerdata::PlayerData* data =
            progress() != nullptr ? progressDataMgr->getPlayerData() : nullptr;
        auto* award =
            componentOf<AnimationInformationInterfaceManager>(animationInformationInterfaceObj);
        // If the award screen or the player data is missing, the level screen opens instead.
        if (award != nullptr && data != nullptr) {
            // Switched on first, because an award number outside the table makes the screen switch
            // itself off in the call below. 71 shows the bronze cup; 111 has no award and leads on
            // to the level screen.
            award->object().setActive(true);
            award->showAnmiationInformation(data->getMaxLvl());
            return;
        }
    }
    openLevelScreen();
}

void EndRaceInterfaceManager::openLevelScreen()
{
    setActive(lvlNrInterfaceObj, true);
    if (auto* levelScreen = componentOf<LvlNrInterfaceManager>(lvlNrInterfaceObj)) {
        levelScreen->animatorStartShow();
    }
}

// Reached by its exposed name; the flag stays set until animatorRecordInfoEnd clears it.
void EndRaceInterfaceManager::animatorRecordInfoStart()
{
    if (animator != nullptr) {
        animator->setBool("recordEndRaceFL", true);
    }
}

// Handed to the cash button as its callback by setInfosText; the sound plays even with no
// animator.
void EndRaceInterfaceManager::animatorShowCashForAdStart()
{
    if (animator != nullptr) {
        animator->setBool("cashForAdFL", true);
    }
    if (cashSound != nullptr) {
        cashSound->play();
    }
}

void EndRaceInterfaceManager::animatorShowCashForAdEnd()
{
    if (animator != nullptr) {
        animator->setBool("cashForAdFL", false);
    }
}

void EndRaceInterfaceManager::animatorRecordInfoEnd()
{
    if (animator != nullptr) {
        animator->setBool("recordEndRaceFL", false);
    }
}

// Each string repeats the field's name, so the two change together in a rename. Both end sounds
// are listed as required even though showEndRaceInterface can do without them.
void EndRaceInterfaceManager::references(platform::References& refs) const
{
    refs.required("lvlNrInterfaceObj", lvlNrInterfaceObj);
    refs.required("raceInterfaceObj", raceInterfaceObj);
    refs.required("gameMngrObj", gameMngrObj);
    refs.required("topgroundObj", topgroundObj);
    refs.required("timeRaceInfoMinuteObj", timeRaceInfoMinuteObj);
    refs.required("timeRaceInfoSecondObj", timeRaceInfoSecondObj);
    refs.required("timeRaceInfoMilliObj", timeRaceInfoMilliObj);
    refs.required("timeLapInfoMinuteObj", timeLapInfoMinuteObj);
    refs.required("timeLapInfoSecondObj", timeLapInfoSecondObj);
    refs.required("timeLapInfoMilliObj", timeLapInfoMilliObj);
    refs.required("textMoneyHwMnObj", textMoneyHwMnObj);
    refs.required("textNoPrizeObj", textNoPrizeObj);
    refs.required("textPracticeObj", textPracticeObj);
    refs.required("animator", animator);
    refs.required("textPlaceObj", textPlaceObj);
    refs.required("progressDataObj", progressDataObj);
    refs.required("recordTextRecordObj", recordTextRecordObj);
    refs.required("recordTextBestLapLvlObj", recordTextBestLapLvlObj);
    refs.required("recordTextBestLapEverObj", recordTextBestLapEverObj);
    refs.required("recordTextBestRaceLvlObj", recordTextBestRaceLvlObj);
    refs.required("recordTextBestRaceFoeObj", recordTextBestRaceFoeObj);
    refs.required("restartBtnObj", restartBtnObj);
    refs.required("watchAgainBtnObj", watchAgainBtnObj);
    refs.required("textTimeTrialObj", textTimeTrialObj);
    refs.required("raceGhostBtnObj", raceGhostBtnObj);
    refs.required("nextBtnTextObj", nextBtnTextObj);
    refs.required("transitionBananasObj", transitionBananasObj);
    refs.required("victorySound", victorySound);
    refs.required("failSound", failSound);
    refs.required("animationInformationInterfaceObj", animationInformationInterfaceObj);
}

} // namespace screens
