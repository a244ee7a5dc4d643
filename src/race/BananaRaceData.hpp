#pragma once

#include <cstdint>

namespace race {

/// One rider's laps and times in the current race. Owned by the rider (EnemyManager4) and
/// destroyed with it at the tear-down. Times are seconds of scaled game time.
/// A name kept from the original design: docs/names.md says what it is.
class BananaRaceData {
  public:
    /// A crossing of the start and finish line at game time `now`: counts the lap, closes the
    /// lap time and, on the crossing that completes the last lap, ends the race for this rider
    /// (logging "timeRace: ..."). Returns whether the race is over.
    bool startLap(double now);
    /// Whether the completed laps have reached the laps of the race; stored and returned.
    bool checkEndRace();

    /// Duration of the last completed lap, recomputed from its start and end.
    float getTimeLastLap();
    /// Race duration, recomputed from start and end.
    float getTimeRace();
    /// Race duration as stored at the finish.
    float getTimeRaceDoNotCount() const { return timeRace; }

    void setTimeLapStart(double time) { timeLapStart = time; }
    void setTimeLapEnd(double time) { timeLapEnd = time; }
    void setTimeStart(double time) { timeStart = time; }
    void setTimeEnd(double time) { timeEnd = time; }
    void addNrActualLap() { ++actualNrLap; }
    std::int32_t getActualNrLap() const { return actualNrLap; }
    void setHwMnLap(std::int32_t laps) { hwMnLap = laps; }
    void setActualPlace(std::int32_t place) { actualPlace = place; }
    std::int32_t getActualPlace() const { return actualPlace; }
    bool getEndRaceFL() const { return endRaceFL; }
    bool getEndRaceVisualEffectFL() const { return endRaceVisualEffectFL; }
    void setEndRaceVisualEffectFL(bool on) { endRaceVisualEffectFL = on; }

    /// Instants of the game clock are doubles like the clock, so a race late in a long session
    /// is timed as exactly as the first; the durations are floats.
    double timeStart = 0.0;
    double timeEnd = 0.0;
    float timeRace = 0.0f;
    double timeLapStart = 0.0;
    double timeLapEnd = 0.0;
    float timeLastLap = 0.0f;
    /// Laps of the race; the rider copies its own value in at its start-up.
    std::int32_t hwMnLap = 2;
    /// Laps completed; -1 until the riders first cross the start line from the grid.
    std::int32_t actualNrLap = -1;
    /// Place as of the last sensor crossing, 1 = first; -1 before any.
    std::int32_t actualPlace = -1;
    bool endRaceFL = false;
    bool endRaceVisualEffectFL = false;
};

} // namespace race
