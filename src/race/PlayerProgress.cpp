/*
 * Passes the riders' progress and the player's lap crossings on to the standings, the clock and,
 * when there is one, the panel.
 */
#include "race/PlayerProgress.hpp"

#include "race/MiddleBellManager.hpp"

namespace race {

std::int32_t PlayerProgress::report(std::int32_t startingNr, std::int32_t progress)
{
    const std::int32_t place = 1 + standings_->report(startingNr, progress);
    if (panel_ != nullptr) {
        panel_->showPlayerPlace();
    }
    return place;
}

void PlayerProgress::playerStartedLap(std::int32_t lap, bool raceOver, double now)
{
    if (panel_ != nullptr) {
        panel_->setTextWhichLap(lap);
    }
    // The crossing with 0 laps done only opens lap 1, so no lap ends there.
    if (raceOver || lap < 1) {
        return;
    }
    clock_->nextLap(now);
    if (panel_ != nullptr) {
        panel_->runAnimationPulseTimerLap();
        panel_->statsAddLapRaceCount();
    }
}

void PlayerProgress::playerFinished(std::int32_t place)
{
    if (panel_ == nullptr) {
        return;
    }
    panel_->statsAddLapRaceCount();
    // Takes the last lap into the best lap, so it must precede the end screen that reads it.
    panel_->setRunTimersFL(false);
    panel_->showEndRaceInterface(place);
}

} // namespace race
