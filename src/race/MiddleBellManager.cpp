/*
 * Keeps the lap, place and time texts of a race in step with a standings object and a clock,
 * either its own or ones lent to it. While the timers run, each frame ticks the clock from scene
 * time and splits the results into minute, second and millisecond texts. Rider reports reorder the
 * standings and rewrite the player's place. A finished lap holds the lap text still for a pulse,
 * and stopping the timers settles the best lap, which the end-of-race screen then reads.
 */
#include "race/MiddleBellManager.hpp"

#include "engine/replay/RaceRecorder.hpp"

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

// The width is a minimum filled up with zeros: 5 at width 2 gives "05", while 125 at width 2 keeps
// its three digits.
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
    // The casts cut fractions off instead of rounding, since rounding a fraction such as 0.9996
    // would give 1000, four digits in a three-digit field. For 3725.25 s the parts are 62, 5 and
    // 250, shown as "62", "05" and "250".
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
    // Tested apart from the texts, so player data that could not be had on the first call is still
    // picked up by a later one.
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
    // The clock's durations only change in `tick`, so it must come before the two reads or the
    // texts would lag a frame behind.
    clock().tick(scene().time().time);
    showRaceTime(clock().race());
    // During a pulse the clock goes on counting the new lap, but the text keeps the time last
    // written for the finished one.
    if (updateTextTimerLapFL) {
        showLapTime(clock().lap());
    }
}

void MiddleBellManager::setPlaceList(const std::vector<platform::Object*>& _bananas)
{
    standings().startField(static_cast<std::int32_t>(_bananas.size()));
}

void MiddleBellManager::addToPlaceChecker(std::int32_t _startingPlace, bool _isPlayerFL)
{
    standings().add(_startingPlace, _isPlayerFL);
}

std::int32_t MiddleBellManager::checkPlace(std::int32_t _valueInRace, std::int32_t _startingPlace,
                                           bool _isPlayerFL)
{
    (void)_isPlayerFL;
    const std::int32_t i = standings().report(_startingPlace, _valueInRace);
    // A report by any rider can move the player up or down, so the player's text is rewritten
    // whoever reported.
    showPlayerPlace();
    return i;
}

void MiddleBellManager::showPlayerPlace()
{
    write(textPositionInfoActualObj, std::to_string(checkPlayerPlace()));
}

void MiddleBellManager::setBeginTextHwMnLap(std::int32_t _hwMn)
{
    // Kept as the upper limit for `setTextWhichLap`, so this has to be called before it for each
    // race.
    hwMnLap = _hwMn;
    write(textLapNrInfoActualObj, "1");
    write(textLapNrInfoAllObj, std::to_string(_hwMn));
}

void MiddleBellManager::setTextWhichLap(std::int32_t _hwMn)
{
    // In a race of 3 laps, 0 completed laps show "1", 2 show "3", and 3 still show "3" because of
    // the upper limit.
    write(textLapNrInfoActualObj, std::to_string(std::min(hwMnLap, std::max(_hwMn + 1, 1))));
}

void MiddleBellManager::setBeginTextPosition(std::int32_t _hwMn, std::int32_t _position)
{
    write(textPositionInfoActualObj, std::to_string(_position));
    write(textPositionInfoAllObj, std::to_string(_hwMn));
}

void MiddleBellManager::setRunTimersFL(bool _FL)
{
    if (_FL) {
        // Sets only the start instants; the durations follow at the next tick, which the flag set
        // below allows.
        clock().start(scene().time().time);
    } else {
        // The last lap of a race has no following lap to close it, so stopping the timers is what
        // enters it in the best lap. It counts with the duration of the last tick.
        clock().takeLapAsBest();
    }
    runTimersFL = _FL;
}

void MiddleBellManager::resetTimerLap()
{
    // The finished lap is compared with the best lap before the lap start moves to now.
    clock().nextLap(scene().time().time);
    runAnimationPulseTimerLap();
}

void MiddleBellManager::resetTimers()
{
    // Stop the timers before calling this, as stopping them writes a best lap again. The zeros
    // below go straight to the texts; the clock keeps its last durations until the next tick.
    clock().forgetBestLap();
    showRaceTime(0.0f);
    showLapTime(0.0f);
    // Ends the hold of a pulse that was still playing, so the next race's lap text runs from the
    // start.
    updateTextTimerLapFL = true;
}

void MiddleBellManager::runAnimationPulseTimerLap()
{
    // The lap text stays still until `endAnimationPulseTimerLap` or `resetTimers` sets this again.
    updateTextTimerLapFL = false;
    if (animator != nullptr) {
        animator->setBool("pulseLapTimeFL", true);
    }
}

bool MiddleBellManager::checkBestTimeLap()
{
    return clock().checkBestLap();
}

void MiddleBellManager::showEndRaceInterface(std::int32_t _playerPlace)
{
    if (endRaceInterfaceObj == nullptr) {
        return;
    }
    // The recorder, when there is one, is given the same place and times as the screen. Call this
    // after the timers have stopped, so that the best lap already includes the last lap.
    if (platform::RaceRecorder* recorder = scene().context().recorder) {
        recorder->endCardShown(_playerPlace, static_cast<double>(clock().race()),
                               static_cast<double>(clock().bestLap()));
    }
    if (auto* endRace = endRaceInterfaceObj->get<EndRaceScreen>()) {
        endRace->showEndRaceInterface(_playerPlace, clock().race(), clock().bestLap());
    }
}

void MiddleBellManager::statsAddLapRaceCount()
{
    fetchTexts();
    const platform::RaceRecorder* recorder = scene().context().recorder;
    // Laps ridden while the recorder is playing something back are not added to the player's
    // count, nor are those of a race with `countLaps` off.
    if (playerData != nullptr && countLaps &&
        !(recorder != nullptr && recorder->playing() != nullptr)) {
        playerData->addLapRaceCount();
    }
}

void MiddleBellManager::setRaceInterfacePosition(TrackManager& _trackMgr)
{
    _trackMgr.setMiddleBellElementsPosition(lapNrInfo, positionNrInfo, raceTimeInfo, lapTimeInfo);
}

void MiddleBellManager::references(platform::References& refs) const
{
    // Each string repeats the name of its field; a new scene reference needs its own entry here.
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
