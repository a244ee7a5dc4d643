/*
 * Counts one rider's laps and turns stored clock instants into lap and race durations.
 */
#include "race/BananaRaceData.hpp"

#include "engine/core/Log.hpp"

#include <sstream>

namespace race {

bool BananaRaceData::startLap(double now)
{
    // The count starts at -1, so the first crossing gives 0 and closes no lap. With `hwMnLap` 2,
    // the third crossing ends the race.
    ++actualNrLap;
    if (actualNrLap > 0) {
        timeLapEnd = now;
        timeLastLap = static_cast<float>(now - timeLapStart);
    }
    // Moved only after the finished lap has been measured from the old start.
    timeLapStart = now;
    if (actualNrLap < hwMnLap) {
        return endRaceFL;
    }
    timeEnd = now;
    timeRace = static_cast<float>(now - timeStart);
    std::ostringstream line;
    line << "timeRace: " << timeRace;
    platform::Log::line(line.str());
    endRaceFL = true;
    return true;
}

bool BananaRaceData::checkEndRace()
{
    endRaceFL = actualNrLap >= hwMnLap;
    return endRaceFL;
}

float BananaRaceData::getTimeLastLap()
{
    timeLastLap = static_cast<float>(timeLapEnd - timeLapStart);
    return timeLastLap;
}

float BananaRaceData::getTimeRace()
{
    timeRace = static_cast<float>(timeEnd - timeStart);
    return timeRace;
}

} // namespace race
