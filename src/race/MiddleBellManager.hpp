#pragma once

#include "engine/core/Component.hpp"
#include "race/PlayerClock.hpp"
#include "race/Standings.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Animator;
class Object;
class Text;
} // namespace platform

namespace playerdata {
class PlayerData;
}

namespace race {

class TrackManager;

/// The race screen's middle panel: the standings of the whole field, the lap and place the
/// player sees, the race and lap timers and the best lap. When the player finishes it hands
/// place, race time and best lap to the end-of-race screen. Times are seconds of game time.
/// A name kept from the original design: docs/names.md says what it is.
class MiddleBellManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// One standings entry.
    using placeClass = Standings::Entry;

    /// A time shown as minutes, seconds and milliseconds ("01", "15", "500" for 75.5 s).
    using TimeTexts = std::array<std::string, 3>;
    /// Truncating format of a time in seconds; an hour or more shows 60 or more minutes.
    static TimeTexts formatTime(float seconds);

    void start() override;
    /// Runs the timers while `runTimersFL`.
    void frame() override;
    /// The race and lap clocks count in the frames.
    bool needsFrames() const override { return runTimersFL; }

    // Standings: the panel shows the race manager's (`show`); a panel on its own, as in a
    // test, keeps standings of its own.
    /// Shows the race manager's `standings` and the player's clock, which must outlive the panel
    /// or be replaced; the panel's timer calls then run that clock.
    void show(Standings& standings, PlayerClock& playerClock)
    {
        standings_ = &standings;
        clock_ = &playerClock;
    }
    Standings& standings() { return standings_ != nullptr ? *standings_ : ownStandings_; }
    const Standings& standings() const
    {
        return standings_ != nullptr ? *standings_ : ownStandings_;
    }
    /// Fresh standings in starting order for the race's riders (the player's rider last).
    void setPlaceList(const std::vector<platform::Object*>& _bananas);
    void clearPlaceChecker() { standings().clear(); }
    void addToPlaceChecker(std::int32_t _startingPlace, bool _isPlayerFL);
    /// A rider reports its progress to the standings shown (`Standings::report`); returns its
    /// new index (0 = first) and refreshes the player's place text.
    std::int32_t checkPlace(std::int32_t _valueInRace, std::int32_t _startingPlace,
                            bool _isPlayerFL);
    /// The player's place, 1 = first.
    std::int32_t checkPlayerPlace() const { return standings().playerPlace(); }
    /// Writes the player's place from the standings shown.
    void showPlayerPlace();
    const std::vector<placeClass>& getPlaceList() const { return standings().entries(); }

    // Lap and place texts.
    void setBeginTextHwMnLap(std::int32_t _hwMn);
    /// Shows the lap after `_hwMn` completed laps, kept within 1 .. laps of the race.
    void setTextWhichLap(std::int32_t _hwMn);
    void setBeginTextPosition(std::int32_t _hwMn, std::int32_t _position);

    // Timers.
    void setRunTimersFL(bool _FL);
    bool getRunTimersFL() const { return runTimersFL; }
    /// A completed lap of the player that does not end the race: best lap, new lap, pulse.
    void resetTimerLap();
    /// Both displays at zero and no best lap.
    void resetTimers();
    void runAnimationPulseTimerLap();
    void endAnimationPulseTimerLap() { updateTextTimerLapFL = true; }
    /// Takes the running lap as best lap when there is none or it is faster; true only when it
    /// beat an existing best lap.
    bool checkBestTimeLap();
    void resetBestTimeLap() { clock().forgetBestLap(); }
    /// Seconds; -1 or 0 mean no best lap yet.
    float getBestTimeLap() const { return clock().bestLap(); }
    float getTimeRace() const { return clock().race(); }
    float getTimeLap() const { return clock().lap(); }
    void setTimeStartRace(double _time) { clock().setRaceStart(_time); }
    void setTimeStartLap(double _time) { clock().setLapStart(_time); }
    /// The player's clocks the panel shows: the race manager's, or its own when it stands
    /// alone.
    PlayerClock& clock() { return clock_ != nullptr ? *clock_ : ownClock_; }
    const PlayerClock& clock() const { return clock_ != nullptr ? *clock_ : ownClock_; }

    /// Opens the end-of-race screen with the player's place, the race time and the best lap.
    void showEndRaceInterface(std::int32_t _playerPlace);
    void statsAddLapRaceCount();
    /// Moves the panel's four parts to the places the track marks.
    void setRaceInterfacePosition(TrackManager& _trackMgr);
    /// The race screen's animator, for the lap-time pulse; not owned.
    void setAnimator(platform::Animator* _animator) { animator = _animator; }

    // Scene references, wired by the scene builder.
    platform::Object* textLapNrInfoActualObj = nullptr;
    platform::Object* textLapNrInfoAllObj = nullptr;
    platform::Object* textPositionInfoActualObj = nullptr;
    platform::Object* textPositionInfoAllObj = nullptr;
    platform::Object* timeRaceInfoMinuteObj = nullptr;
    platform::Object* timeRaceInfoSecondObj = nullptr;
    platform::Object* timeRaceInfoMilliObj = nullptr;
    platform::Object* timeLapInfoMinuteObj = nullptr;
    platform::Object* timeLapInfoSecondObj = nullptr;
    platform::Object* timeLapInfoMilliObj = nullptr;
    platform::Object* endRaceInterfaceObj = nullptr;
    platform::Object* playerDataObj = nullptr;
    platform::Object* lapNrInfo = nullptr;
    platform::Object* positionNrInfo = nullptr;
    platform::Object* raceTimeInfo = nullptr;
    platform::Object* lapTimeInfo = nullptr;
    /// Whether the player's laps go to the lap counter (a time trial's do not).
    bool countLaps = true;

  private:
    void fetchTexts();
    void showRaceTime(float seconds);
    void showLapTime(float seconds);
    static void write(platform::Object* holder, const std::string& text);

    platform::Animator* animator = nullptr;
    platform::Text* textTimeRaceInfoMinute = nullptr;
    platform::Text* textTimeRaceInfoSecond = nullptr;
    platform::Text* textTimeRaceInfoMilli = nullptr;
    platform::Text* textTimeLapInfoMinute = nullptr;
    platform::Text* textTimeLapInfoSecond = nullptr;
    platform::Text* textTimeLapInfoMilli = nullptr;
    playerdata::PlayerData* playerData = nullptr;
    std::int32_t hwMnLap = 0;
    bool runTimersFL = false;
    bool updateTextTimerLapFL = true;
    Standings* standings_ = nullptr;
    Standings ownStandings_;
    PlayerClock* clock_ = nullptr;
    PlayerClock ownClock_;
};

} // namespace race
