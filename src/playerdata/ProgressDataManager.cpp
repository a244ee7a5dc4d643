/*
 * Turns race results into money, level progress and records, reading and writing all of it through
 * one PlayerData pointer that is fetched on demand. Prizes and upgrade prices share one triangular
 * series clamped to the int range, and the four record checks share one compare-and-store helper.
 * endRace can move the selected level on, so checks meant for the level just raced belong before
 * it.
 */
#include "playerdata/ProgressDataManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "playerdata/PlayerData.hpp"

#include <algorithm>
#include <limits>

namespace playerdata {

namespace {

/// No record has been set while the stored time is above this.
constexpr float lastRealRecord = 9998.0f;

/// `start` + `step` x n x (n + 1) / 2, kept within the int range: prices and prizes of very high
/// levels stop growing instead of turning negative.
std::int32_t triangularSeries(std::int64_t n, std::int32_t start, std::int32_t step)
{
    // The sum is built in 64 bits so that it can pass the int range before the clamp: with start 0
    // and step 1, n = 65535 still fits, while n = 65536 gives 2147516416 and is cut to 2147483647.
    const std::int64_t sum = std::int64_t{start} + std::int64_t{step} * (n * (n + 1) / 2);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

/// One record check: `stored` is the record read from the store (9999 when none); `write`
/// stores the new time.
template <class Write> bool beatsRecord(float stored, float time, Write write)
{
    // Written as a negation so that a NaN time is rejected along with ties and slower times.
    if (!(time < stored)) {
        return false;
    }
    write(time);
    // `stored` is still the old record here. A first time of 42 against 9999 is written but
    // returns false; 41.5 against 42 returns true.
    return stored <= lastRealRecord;
}

} // namespace

void ProgressDataManager::start()
{
    getPlayerData();
}

PlayerData* ProgressDataManager::getPlayerData()
{
    // A null result is not final: the next call tries again. Once found, the pointer is kept and
    // not looked up anew.
    if (playerData == nullptr && playerDataObj != nullptr) {
        playerData = playerDataObj->get<PlayerData>();
    }
    return playerData;
}

std::int32_t ProgressDataManager::hwMnMoneyForLvl(std::int32_t _lvl, std::int32_t _moneyStart,
                                                  std::int32_t _moneyStep)
{
    const PlayerData* data = getPlayerData();
    const std::int64_t track = data != nullptr ? data->getActualTrack() : 0;
    // Level 3 on track 2 gives a = 33. Widening `_lvl` first keeps the addition from overflowing
    // an int.
    const std::int64_t a = std::int64_t{_lvl} + 15 * track;
    if (a < 1) {
        return _moneyStart;
    }
    return triangularSeries(a, _moneyStart, _moneyStep);
}

std::int32_t ProgressDataManager::moneyForWinLvl(std::int32_t _lvl)
{
    return hwMnMoneyForLvl(_lvl, 0, stepMoneyWin);
}

std::int32_t ProgressDataManager::moneyForUpgrade(std::int32_t _upgradeLvl)
{
    if (_upgradeLvl < 1) {
        return 0;
    }
    // From level 3 the price is 225 x 6 = 1350.
    return triangularSeries(_upgradeLvl, 0, stepMoneyUpgrade);
}

std::int32_t ProgressDataManager::cashForAdv(std::int32_t _playerPlace, std::int32_t _actualLvl,
                                             std::int32_t moneyForWinThisLvl)
{
    // A last place's share: one of an eleven-rider field.
    constexpr float lastPlaceShare = 0.09090909f;
    // The smallest offer.
    constexpr std::int32_t leastCash = 10;
    if (_playerPlace < 2) {
        if (moneyForWinThisLvl < leastCash) {
            return leastCash;
        }
        return static_cast<std::int32_t>(static_cast<float>(moneyForWinThisLvl) * 0.99f);
    }
    const std::int32_t k = _actualLvl % 10;
    // Riders include the player: level 3 has 4 and level 10 has 11. Second place of 4 gets a share
    // of 2/4, so a prize of 100 offers 50.
    const std::int32_t riders = k == 0 ? 11 : k + 1;
    float share = static_cast<float>(riders - _playerPlace) / static_cast<float>(riders);
    // Only the exact last place gives 0. A place beyond the field gives a negative share, which
    // the floor of 10 below catches.
    if (share == 0.0f) {
        share = lastPlaceShare;
    }
    const auto cash = static_cast<std::int32_t>(static_cast<float>(moneyForWinThisLvl) * share);
    return cash <= leastCash ? leastCash : cash;
}

bool ProgressDataManager::endRace(std::int32_t _place)
{
    PlayerData* data = getPlayerData();
    if (_place > 1 || data == nullptr) {
        return false;
    }
    // Read before anything is changed, because both the prize and the unlock test concern the
    // level just raced.
    const std::int32_t raced = data->getActualLvl();
    const std::int32_t prize = hwMnMoneyForLvl(raced, 0, stepMoneyWin);
    data->addMoney(prize);
    data->setAdvPriceSmall(prize);
    const std::int32_t highest = data->getMaxLvl();
    // Replaying a lower level still pays, but unlocks nothing and leaves the selection alone.
    if (raced < highest) {
        return false;
    }
    data->setMaxLvl(highest + 1);
    data->setActualLvl(highest + 1);
    return true;
}

bool ProgressDataManager::checkLapRecordEver(float _timeBestLap)
{
    PlayerData* data = getPlayerData();
    return data != nullptr && beatsRecord(data->getLapRecord(), _timeBestLap,
                                          [data](float t) { data->setLapRecord(t); });
}

bool ProgressDataManager::checkLapRecordThisLvlPlayerData(float _timeBestLap)
{
    PlayerData* data = getPlayerData();
    return data != nullptr && beatsRecord(data->getActualLvlLapRecord(), _timeBestLap,
                                          [data](float t) { data->setActualLvlLapRecord(t); });
}

bool ProgressDataManager::checkRaceRecordThisLvlPlayerData(float _timeRace)
{
    PlayerData* data = getPlayerData();
    return data != nullptr && beatsRecord(data->getActualLvlRecord(), _timeRace,
                                          [data](float t) { data->setActualLvlRecord(t); });
}

// The record belongs to a field size, not a level: levels 3 and 13 both have three computer
// riders.
bool ProgressDataManager::checkRaceRecordNrOppPlayerData(float _timeRace)
{
    PlayerData* data = getPlayerData();
    return data != nullptr && beatsRecord(data->getNrOppRecord(), _timeRace,
                                          [data](float t) { data->setNrOppRecord(t); });
}

void ProgressDataManager::references(platform::References& refs) const
{
    refs.required("playerDataObj", playerDataObj);
}

} // namespace playerdata
