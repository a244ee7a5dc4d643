#pragma once

#include "engine/core/Component.hpp"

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
class MiddleBellManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// One standings entry.
    class placeClass {
      public:
        placeClass(std::int32_t _startingPlace, bool _isPlayerFL)
            : isPlayerFL(_isPlayerFL), startingNr(_startingPlace)
        {
        }
        bool isPlayerFL = false;
        /// Sensors crossed in order; 0 at the first crossing of the start line, -1 before.
        std::int32_t valueInRace = -1;
        std::int32_t startingNr = -1;
    };

    /// A time shown as minutes, seconds and milliseconds ("01", "15", "500" for 75.5 s).
    using TimeTexts = std::array<std::string, 3>;
    /// Truncating format of a time in seconds; an hour or more shows 60 or more minutes.
    static TimeTexts formatTime(float seconds);

    void start() override;
    /// Runs the timers while `runTimersFL`.
    void frame() override;
    /// The race and lap clocks count in the frames.
    bool needsFrames() const override { return runTimersFL; }

    // Standings.
    /// Fresh standings in starting order for the race's riders (the player's rider last).
    void setPlaceList(const std::vector<platform::Object*>& _bananas);
    void clearPlaceChecker() { placeList.clear(); }
    void addToPlaceChecker(std::int32_t _startingPlace, bool _isPlayerFL);
    /// A rider reports its progress; it moves up past every rider ahead with less progress.
    /// Returns its new index (0 = first) and refreshes the player's place text.
    std::int32_t checkPlace(std::int32_t _valueInRace, std::int32_t _startingPlace,
                            bool _isPlayerFL);
    /// The player's place, 1 = first.
    std::int32_t checkPlayerPlace() const;
    const std::vector<placeClass>& getPlaceList() const { return placeList; }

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
    void resetBestTimeLap() { bestTimeLap = -1.0f; }
    /// Seconds; -1 or 0 mean no best lap yet.
    float getBestTimeLap() const { return bestTimeLap; }
    float getTimeRace() const { return timeRace; }
    float getTimeLap() const { return timeLap; }
    void setTimeStartRace(double _time) { timeStartRace = _time; }
    void setTimeStartLap(double _time) { timeStartLap = _time; }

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

  private:
    void fetchTexts();
    void showRaceTime(float seconds);
    void showLapTime(float seconds);
    /// The running lap enters the best lap when there is none yet or it is faster.
    void takeLapAsBest();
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
    /// Instants of the game clock, in double precision like the clock; the durations below
    /// are floats.
    double timeStartRace = 0.0;
    double timeStartLap = 0.0;
    float timeRace = 0.0f;
    float timeLap = 0.0f;
    float bestTimeLap = -1.0f;
    bool runTimersFL = false;
    bool updateTextTimerLapFL = true;
    std::vector<placeClass> placeList;
};

} // namespace race
