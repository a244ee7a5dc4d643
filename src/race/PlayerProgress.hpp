#pragma once

#include "race/PlayerClock.hpp"
#include "race/Standings.hpp"

#include <cstdint>

namespace race {

class MiddleBellManager;

/// Where the riders report as they ride: every rider's progress goes to the race's standings,
/// and the player's laps run the player's clock. The race's manager owns it beside the two
/// models; the middle panel it is given (not owned, may be none) only shows what they hold.
class PlayerProgress {
  public:
    PlayerProgress(Standings& standings, PlayerClock& clock, MiddleBellManager* panel)
        : standings_(&standings), clock_(&clock), panel_(panel)
    {
    }

    /// A rider's progress (`Standings::progressAt`) enters the standings; returns its place,
    /// 1 = first, and the panel shows the player's.
    std::int32_t report(std::int32_t startingNr, std::int32_t progress);
    /// The player crossed the start line at `now`, with `lap` laps done; a lap that does not
    /// end the race ends the running lap on the clock and counts in the player's statistics.
    void playerStartedLap(std::int32_t lap, bool raceOver, double now);
    /// The player's finish line: its last lap is counted, the clocks stop and the end-of-race
    /// screen opens with the player's `place`.
    void playerFinished(std::int32_t place);

    /// The panel that shows the standings and the clock; none shows nothing.
    void setPanel(MiddleBellManager* panel) { panel_ = panel; }

    Standings& standings() { return *standings_; }
    PlayerClock& clock() { return *clock_; }

  private:
    Standings* standings_;
    PlayerClock* clock_;
    MiddleBellManager* panel_;
};

} // namespace race
