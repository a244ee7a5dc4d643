#pragma once

#include "engine/core/Component.hpp"
#include "race/RaceScreens.hpp"

#include <array>
#include <cstdint>
#include <functional>

namespace platform {
class Sprite;
class AudioSource;
class Animator;
class Object;
} // namespace platform

namespace playerdata {
class ProgressDataManager;
}

namespace race {
class AdvManager;
}

namespace screens {

/// The end-of-race screen over the finished race. It shows the player's place, race time, best
/// lap, the prize won and the records broken, and it settles the race: the four record checks,
/// the prize and the unlock of the next level, the race counters. Its next button ("Unlock
/// Next" after an unlock, else "End") tears the race down and returns to the level screen (or
/// hands over to the award screen when a tenth level was passed); after "End" its restart
/// button builds the same race again.
///
/// Animator parameters: "showEndRaceFL" (ends in `animatorEndShowEndRace`), "disappearFL"
/// (ends in `animatorEndDisappear`) and "recordEndRaceFL" (started and ended by the clips
/// through `animatorRecordInfoStart` / `animatorRecordInfoEnd`) and "cashForAdFL" (a paid video,
/// ends in `animatorShowCashForAdEnd`). Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class EndRaceInterfaceManager : public platform::Component, public race::EndRaceScreen {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    EndRaceInterfaceManager();

    void start() override;

    /// Called once per race by the race standings when the player has finished: `_playerPlace`
    /// from 1, `_timeRace` and `_timeBestLap` in seconds.
    void showEndRaceInterface(std::int32_t _playerPlace, float _timeRace,
                              float _timeBestLap) override;
    /// Writes `_time` seconds into three texts: minutes, seconds (two digits each) and
    /// milliseconds (three), truncated.
    void updateTextTimer(float _time, platform::Object* _min, platform::Object* _sec,
                         platform::Object* _mill);
    /// Times, prize text and panel (or the note of what a win pays).
    void setInfosText(std::int32_t _playerPlace, float _timeRace, float _timeBestLap);
    /// Records, prize, unlock, caption and restart button.
    void endRaceDataCheck(std::int32_t _place, float _timeRace, float _timeBestLap);
    /// Shows at most one lap and one race record text, and the header when any is shown.
    void checkRecordAnimation();
    /// Counts the finished race.
    void setStatistics(std::int32_t _playerPlace);
    /// Clears the record flags and hides the five record objects.
    void resetRecordFL();

    /// End of the show clip: the restart button becomes pressable.
    void animatorEndShowEndRace();
    /// The next button: the screen leaves.
    void animatorStartDisappear();
    /// The restart button: the screen leaves and the same level follows.
    void restartBtn();
    /// "watch again": the screen leaves and the race just run plays again from its recording.
    void watchAgainBtn();
    /// "RACE THE NEW GHOST" after a time trial: another time trial on the same track.
    void raceGhostBtn();
    /// The time trial's laps in place of the prize; hidden after any other race.
    void showTimeTrial();
    /// End of the leaving clip: the race is torn down; the restart, the award screen or the
    /// level screen follows.
    void animatorEndDisappear();
    void animatorRecordInfoStart();
    void animatorRecordInfoEnd();
    /// A video paid out: the paid cash pops ("cashForAdFL"); its clip ends in
    /// `animatorShowCashForAdEnd`.
    void animatorShowCashForAdStart();
    void animatorShowCashForAdEnd();

    // Scene references, wired by the scene builder.
    platform::Object* lvlNrInterfaceObj = nullptr;
    platform::Object* raceInterfaceObj = nullptr;
    platform::Object* gameMngrObj = nullptr;
    platform::Object* topgroundObj = nullptr;
    platform::Object* timeRaceInfoMinuteObj = nullptr;
    platform::Object* timeRaceInfoSecondObj = nullptr;
    platform::Object* timeRaceInfoMilliObj = nullptr;
    platform::Object* timeLapInfoMinuteObj = nullptr;
    platform::Object* timeLapInfoSecondObj = nullptr;
    platform::Object* timeLapInfoMilliObj = nullptr;
    /// The prize text; its parent is the prize panel, hidden when nothing was won.
    platform::Object* textMoneyHwMnObj = nullptr;
    /// Shown in the prize panel's place when nothing was won, with what a win pays
    /// ("win to earn 6$"); may be null.
    platform::Object* textNoPrizeObj = nullptr;
    /// Says that the race was a practice race (no prize, record or unlock); off otherwise.
    platform::Object* textPracticeObj = nullptr;
    platform::Animator* animator = nullptr;
    platform::Object* textPlaceObj = nullptr;
    /// The medal beside the place, and its pictures: gold, silver, bronze, and a plain ribbon
    /// for fourth place and below.
    platform::Object* placeIconObj = nullptr;
    std::array<const platform::Sprite*, 4> placeMedals{};
    platform::Object* progressDataObj = nullptr;
    platform::Object* recordTextRecordObj = nullptr;
    platform::Object* recordTextBestLapLvlObj = nullptr;
    platform::Object* recordTextBestLapEverObj = nullptr;
    platform::Object* recordTextBestRaceLvlObj = nullptr;
    /// Its caption names the number of opponents.
    platform::Object* recordTextBestRaceFoeObj = nullptr;
    platform::Object* restartBtnObj = nullptr;
    /// Shown once the screen has flown in, when the race just run was recorded.
    platform::Object* watchAgainBtnObj = nullptr;
    /// A time trial's laps, its best and the gap to the ghost, in place of the prize.
    platform::Object* textTimeTrialObj = nullptr;
    platform::Object* raceGhostBtnObj = nullptr;
    platform::Object* nextBtnTextObj = nullptr;
    /// The big-banana transition, played as the screen leaves and the race is torn down; may be
    /// null.
    platform::Object* transitionBananasObj = nullptr;
    /// The cash-for-video button (`screens::AdvBtnManagerEndRace`); may be null.
    platform::Object* advBtnObj = nullptr;
    /// Played as the screen comes in: a fanfare for a win, a "wah wah" for any other place;
    /// either may be null (a silent finish).
    platform::AudioSource* victorySound = nullptr;
    /// Plays the music's win (true) or loss sting; false when the music is off (then the
    /// jingles play). Optional, set by the scene builder.
    std::function<bool(bool won)> playSting;
    platform::AudioSource* failSound = nullptr;
    /// The till that rings as a video's cash is paid; may be null.
    platform::AudioSource* cashSound = nullptr;
    /// The award screen (`AnimationInformationInterfaceManager`), opened for the new highest
    /// level after a race that passed a tenth level; it returns to the level screen.
    platform::Object* animationInformationInterfaceObj = nullptr;

  private:
    playerdata::ProgressDataManager* progress();
    race::AdvManager* advMgr();
    void setRestartInteractable(bool on);
    void openLevelScreen();

    playerdata::ProgressDataManager* progressDataMgr = nullptr;
    bool recordTextBestLapEverFL = false;
    bool recordTextBestLapLvlFL = false;
    bool recordTextBestRaceLvlFL = false;
    bool recordTextBestRaceFoeFL = false;
    bool restartFL = false;
    bool watchAgainFL = false;
    bool showAnimationInformationFL = false;
};

} // namespace screens
