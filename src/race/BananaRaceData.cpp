#include "race/BananaRaceData.hpp"

#include "platform/core/Log.hpp"

#include <sstream>

namespace race {

bool BananaRaceData::startLap(float now)
{
    ++actualNrLap;
    if (actualNrLap > 0) {
        timeLapEnd = now;
        timeLastLap = now - timeLapStart;
    }
    timeLapStart = now;
    if (actualNrLap < hwMnLap) {
        return endRaceFL;
    }
    timeEnd = now;
    timeRace = now - timeStart;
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
    timeLastLap = timeLapEnd - timeLapStart;
    return timeLastLap;
}

float BananaRaceData::getTimeRace()
{
    timeRace = timeEnd - timeStart;
    return timeRace;
}

} // namespace race
