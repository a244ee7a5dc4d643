#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>

namespace platform {
class Object;
}

namespace playerdata {

class PlayerData;

/// The game's economy rules: what winning a level pays, what an upgrade step costs, how money
/// and level progress change when a race ends, and the four time-record checks. It keeps no
/// state of its own beyond its two price steps; every value it changes lives in the player data
/// store. Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class ProgressDataManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Fetches the player data store of `playerDataObj`.
    void start() override;

    /// The store of `playerDataObj`, fetched on first use, so that panels starting before this
    /// component (the upgrade panel) reach it all the same; null without a holder.
    PlayerData* getPlayerData();

    /// `_moneyStart` plus `_moneyStep` x a x (a + 1) / 2 with a = `_lvl` + 15 x the store's
    /// current track, or `_moneyStart` when a < 1. The tracks continue one series: track 1
    /// starts where level 16 of track 0 would be. Saturates at the int range.
    std::int32_t hwMnMoneyForLvl(std::int32_t _lvl, std::int32_t _moneyStart,
                                 std::int32_t _moneyStep);
    /// Money that winning level `_lvl` of the current track pays.
    std::int32_t moneyForWinLvl(std::int32_t _lvl);
    /// Price of raising an upgrade from level `_upgradeLvl` to the next; 0 below level 1.
    std::int32_t moneyForUpgrade(std::int32_t _upgradeLvl);
    /// The cash the end of a race offers for a video, for a finish in `_playerPlace` (from 1)
    /// at level `_actualLvl` whose winner's prize is `moneyForWinThisLvl`: a winner gets 99 % of
    /// the prize (10 below a prize of 10); any other place the share (riders − place) / riders
    /// of it, a last place 1/11, and never less than 10. Products are truncated toward zero.
    static std::int32_t cashForAdv(std::int32_t _playerPlace, std::int32_t _actualLvl,
                                   std::int32_t moneyForWinThisLvl);

    /// Settles a race finished in `_place` (from 1): a win pays the selected level's prize,
    /// may raise the small advertisement prize, and, on the highest unlocked level, unlocks the
    /// next level and selects it. True only when a level was unlocked.
    bool endRace(std::int32_t _place);

    // Record checks, seconds. Each stores the new time when it is below the stored record and
    // reports true only when it beat a record that existed before (a first finish is silent, a
    // tie is no record). Keys follow the store's cached track and level.
    /// Best lap ever on the current track.
    bool checkLapRecordEver(float _timeBestLap);
    /// Best lap of the selected level.
    bool checkLapRecordThisLvlPlayerData(float _timeBestLap);
    /// Best race of the selected level.
    bool checkRaceRecordThisLvlPlayerData(float _timeRace);
    /// Best race with the selected level's number of computer riders.
    bool checkRaceRecordNrOppPlayerData(float _timeRace);

    /// Holder of the player data store; set by the scene builder.
    platform::Object* playerDataObj = nullptr;

  private:
    PlayerData* playerData = nullptr;
    /// Price step of the level prize.
    static constexpr std::int32_t stepMoneyWin = 1;
    /// Price step of an upgrade.
    static constexpr std::int32_t stepMoneyUpgrade = 225;
};

} // namespace playerdata
