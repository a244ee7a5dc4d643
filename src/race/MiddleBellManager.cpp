#include "race/MiddleBellManager.hpp"

#include "engine/anim/Animator.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/RaceScreens.hpp"
#include "race/TrackManager.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>

namespace race {

namespace {

std::string digits(long value, int width)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*ld", width, value);
    return buffer;
}

platform::Text* textOf(platform::Object* holder)
{
    return holder != nullptr ? holder->get<platform::Text>() : nullptr;
}

} // namespace

MiddleBellManager::TimeTexts MiddleBellManager::formatTime(float seconds)
{
    const auto minutes = static_cast<long>(seconds / 60.0f);
    const auto secs = static_cast<long>(std::fmod(seconds, 60.0f));
    const auto millis = static_cast<long>((seconds - std::floor(seconds)) * 1000.0f);
    return {digits(minutes, 2), digits(secs, 2), digits(millis, 3)};
}

void MiddleBellManager::start()
{
    fetchTexts();
}

void MiddleBellManager::fetchTexts()
{
    // The race manager writes the first texts at the level load, before the race screen (and
    // with it this panel) is switched on and started, so the texts are fetched on first use.
    if (textTimeRaceInfoMinute == nullptr) {
        textTimeRaceInfoMinute = textOf(timeRaceInfoMinuteObj);
        textTimeRaceInfoSecond = textOf(timeRaceInfoSecondObj);
        textTimeRaceInfoMilli = textOf(timeRaceInfoMilliObj);
        textTimeLapInfoMinute = textOf(timeLapInfoMinuteObj);
        textTimeLapInfoSecond = textOf(timeLapInfoSecondObj);
        textTimeLapInfoMilli = textOf(timeLapInfoMilliObj);
    }
    if (playerData == nullptr && playerDataObj != nullptr) {
        playerData = playerDataObj->get<playerdata::PlayerData>();
    }
}

void MiddleBellManager::write(platform::Object* holder, const std::string& text)
{
    if (platform::Text* t = textOf(holder)) {
        t->setText(text);
    }
}

void MiddleBellManager::showRaceTime(float seconds)
{
    fetchTexts();
    const TimeTexts parts = formatTime(seconds);
    if (textTimeRaceInfoMinute != nullptr) {
        textTimeRaceInfoMinute->setText(parts[0]);
        textTimeRaceInfoSecond->setText(parts[1]);
        textTimeRaceInfoMilli->setText(parts[2]);
    }
}

void MiddleBellManager::showLapTime(float seconds)
{
    fetchTexts();
    const TimeTexts parts = formatTime(seconds);
    if (textTimeLapInfoMinute != nullptr) {
        textTimeLapInfoMinute->setText(parts[0]);
        textTimeLapInfoSecond->setText(parts[1]);
        textTimeLapInfoMilli->setText(parts[2]);
    }
}

void MiddleBellManager::frame()
{
    if (!runTimersFL) {
        return;
    }
    const double now = scene().time().time;
    timeRace = static_cast<float>(now - timeStartRace);
    timeLap = static_cast<float>(now - timeStartLap);
    showRaceTime(timeRace);
    if (updateTextTimerLapFL) {
        showLapTime(timeLap);
    }
}

void MiddleBellManager::setPlaceList(const std::vector<platform::Object*>& _bananas)
{
    clearPlaceChecker();
    const auto count = static_cast<std::int32_t>(_bananas.size());
    for (std::int32_t i = 0; i < count; ++i) {
        addToPlaceChecker(i, i == count - 1);
    }
}

void MiddleBellManager::addToPlaceChecker(std::int32_t _startingPlace, bool _isPlayerFL)
{
    placeList.emplace_back(_startingPlace, _isPlayerFL);
}

std::int32_t MiddleBellManager::checkPlace(std::int32_t _valueInRace, std::int32_t _startingPlace,
                                           bool _isPlayerFL)
{
    (void)_isPlayerFL;
    auto found = std::find_if(placeList.begin(), placeList.end(),
                              [&](const placeClass& p) { return p.startingNr == _startingPlace; });
    assert(found != placeList.end() && "every rider of the race has a standings entry");
    auto i = static_cast<std::int32_t>(found - placeList.begin());
    placeClass entry = *found;
    entry.valueInRace = _valueInRace;
    placeList.erase(found);
    const auto behind = std::find_if(placeList.begin(), placeList.end(), [&](const placeClass& p) {
        return p.valueInRace < _valueInRace;
    });
    if (behind != placeList.end()) {
        i = std::min(i, static_cast<std::int32_t>(behind - placeList.begin()));
    }
    placeList.insert(placeList.begin() + i, entry);
    write(textPositionInfoActualObj, std::to_string(checkPlayerPlace()));
    return i;
}

std::int32_t MiddleBellManager::checkPlayerPlace() const
{
    const auto player = std::find_if(placeList.begin(), placeList.end(),
                                     [](const placeClass& p) { return p.isPlayerFL; });
    return static_cast<std::int32_t>(player - placeList.begin()) + 1;
}

void MiddleBellManager::setBeginTextHwMnLap(std::int32_t _hwMn)
{
    hwMnLap = _hwMn;
    write(textLapNrInfoActualObj, "1");
    write(textLapNrInfoAllObj, std::to_string(_hwMn));
}

void MiddleBellManager::setTextWhichLap(std::int32_t _hwMn)
{
    write(textLapNrInfoActualObj, std::to_string(std::min(hwMnLap, std::max(_hwMn + 1, 1))));
}

void MiddleBellManager::setBeginTextPosition(std::int32_t _hwMn, std::int32_t _position)
{
    write(textPositionInfoActualObj, std::to_string(_position));
    write(textPositionInfoAllObj, std::to_string(_hwMn));
}

void MiddleBellManager::takeLapAsBest()
{
    if (!(bestTimeLap > 0.0f) || timeLap < bestTimeLap) {
        bestTimeLap = timeLap;
    }
}

void MiddleBellManager::setRunTimersFL(bool _FL)
{
    if (_FL) {
        timeStartRace = scene().time().time;
        timeStartLap = timeStartRace;
    } else {
        takeLapAsBest();
    }
    runTimersFL = _FL;
}

void MiddleBellManager::resetTimerLap()
{
    takeLapAsBest();
    timeStartLap = scene().time().time;
    runAnimationPulseTimerLap();
}

void MiddleBellManager::resetTimers()
{
    bestTimeLap = -1.0f;
    showRaceTime(0.0f);
    showLapTime(0.0f);
    updateTextTimerLapFL = true;
}

void MiddleBellManager::runAnimationPulseTimerLap()
{
    updateTextTimerLapFL = false;
    if (animator != nullptr) {
        animator->setBool("pulseLapTimeFL", true);
    }
}

bool MiddleBellManager::checkBestTimeLap()
{
    if (!(bestTimeLap > 0.0f)) {
        bestTimeLap = timeLap;
        return false;
    }
    if (timeLap < bestTimeLap) {
        bestTimeLap = timeLap;
        return true;
    }
    return false;
}

void MiddleBellManager::showEndRaceInterface(std::int32_t _playerPlace)
{
    if (endRaceInterfaceObj == nullptr) {
        return;
    }
    if (auto* endRace = endRaceInterfaceObj->get<EndRaceScreen>()) {
        endRace->showEndRaceInterface(_playerPlace, timeRace, bestTimeLap);
    }
}

void MiddleBellManager::statsAddLapRaceCount()
{
    fetchTexts();
    if (playerData != nullptr) {
        playerData->addLapRaceCount();
    }
}

void MiddleBellManager::setRaceInterfacePosition(TrackManager& _trackMgr)
{
    _trackMgr.setMiddleBellElementsPosition(lapNrInfo, positionNrInfo, raceTimeInfo, lapTimeInfo);
}

void MiddleBellManager::references(platform::References& refs) const
{
    refs.required("textLapNrInfoActualObj", textLapNrInfoActualObj);
    refs.required("textLapNrInfoAllObj", textLapNrInfoAllObj);
    refs.required("textPositionInfoActualObj", textPositionInfoActualObj);
    refs.required("textPositionInfoAllObj", textPositionInfoAllObj);
    refs.required("timeRaceInfoMinuteObj", timeRaceInfoMinuteObj);
    refs.required("timeRaceInfoSecondObj", timeRaceInfoSecondObj);
    refs.required("timeRaceInfoMilliObj", timeRaceInfoMilliObj);
    refs.required("timeLapInfoMinuteObj", timeLapInfoMinuteObj);
    refs.required("timeLapInfoSecondObj", timeLapInfoSecondObj);
    refs.required("timeLapInfoMilliObj", timeLapInfoMilliObj);
    refs.required("endRaceInterfaceObj", endRaceInterfaceObj);
    refs.required("playerDataObj", playerDataObj);
    refs.required("lapNrInfo", lapNrInfo);
    refs.required("positionNrInfo", positionNrInfo);
    refs.required("raceTimeInfo", raceTimeInfo);
    refs.required("lapTimeInfo", lapTimeInfo);
}

} // namespace race
