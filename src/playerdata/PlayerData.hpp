#pragma once

#include "engine/core/Component.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class KeyValueStore;
class Random;
} // namespace platform

namespace playerdata {

/// The player data store: the one component that owns every value the game keeps between
/// runs (level progress per track, money, upgrades, records, counters, options, the
/// advertisement values, shop states and the tire-trace darkening). Every getter reads the
/// key-value store and every setter writes it at once; the cached fields only save callers a
/// call. Ten ints are guarded by check values: a value edited outside the game wipes the
/// whole store, and the game carries on as after a first installation.
///
/// Track numbers count from 0; level numbers from 1. Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class PlayerData : public platform::Component {
  public:
    /// Multipliers of the check values; never change, or every existing save fails its check.
    static constexpr std::array<std::int32_t, 13> safeArrSmallD{
        331337, 409891, 271829, 499979, 362143, 118219, 454759,
        233347, 507631, 197203, 389527, 144451, 476101};
    /// Moduli of the check values; never change, or every existing save fails its check.
    static constexpr std::array<std::int32_t, 13> safeArrBigD{
        2097143, 1999993, 1864411, 1732471, 1600009, 1487743, 1352201,
        1234577, 1104481, 987659,  876553,  1048573, 1913347};

    /// Takes the scene's store when it starts.
    PlayerData() = default;
    /// Works on `store` from the start (tests, tools); the store must outlive the component.
    /// Over a store of its own, outside a scene (tests); `random`, the generator its check
    /// indices are drawn from, must then be given unless it joins an object of a scene.
    explicit PlayerData(platform::KeyValueStore& store, platform::Random* random = nullptr);

    /// Checks and loads the store; other components read the caches in their own start.
    void start() override;
    /// Whether the store is in hand (after start, or from construction with a store).
    bool hasStore() const { return keyStore != nullptr; }
    /// Before every other component, so their starts find the store loaded.
    int startOrder() const override;

    // Start and loading.
    /// First run or failed check ("checkFL" 0): empties the store and draws new check indices; then
    /// loads.
    void checkKeyStore();
    /// Fills the caches from the store and resets the tire-trace darkening to 0; always true.
    bool loadPlayerData();

    // The saved-value check.
    /// Draws the 30 multiplier and 30 modulus check indices and stores them in one commit.
    void setSafeD();
    /// Guarded read of the int under `_nameVar` in check slot `_arrIdx`; `_min` is its default,
    /// which needs no check. A failed check wipes the store and gives `_min`.
    std::int32_t safeDataVariableIntGet(const std::string& _nameVar, std::int32_t _min,
                                        int _arrIdx);
    /// Guarded write; only `_nameType` "int" is stored (anything else: true, nothing written).
    /// False, after a wipe and without storing, when the old value fails its check.
    bool safeDataVariableSet(const std::string& _nameVar, std::int32_t _hwMn,
                             const std::string& _nameType, std::int32_t _min, int _arrIdx);

    // Any stored int by its key (scripted runs, tools).
    /// Writes `_key`: one of the guarded ints gets its check value with it, any other key is
    /// stored as it is; the caches are re-read. False when a guarded old value failed its check
    /// (the store was wiped and nothing stored).
    bool setStoredInt(const std::string& _key, std::int32_t _value);
    /// Reads `_key` as the game reads it: a guarded int through its check (a failed check wipes
    /// the store), any other key plainly, 0 when absent.
    std::int32_t getStoredInt(const std::string& _key);

    // Track and levels.
    int getActualTrack() const;
    /// Writes the current track; refreshes no other cache (callers re-read what they need).
    bool setActualTrack(int _actualTrack);
    int getMinLvl() const;
    /// Highest unlocked level of the current track; refreshes the cache.
    std::int32_t getMaxLvl();
    /// Highest unlocked level of track `_trackNr`; touches no cache.
    std::int32_t getMaxLvl(int _trackNr);
    /// False when the check failed and nothing was stored.
    bool setMaxLvl(std::int32_t _maxLvl);
    /// Selected level of the current track; refreshes the cache the record key names use.
    std::int32_t getActualLvl();
    /// No range test: the level screen keeps the level between the lowest and the highest.
    bool setActualLvl(std::int32_t _actualLvl);

    // Money.
    std::int32_t getMoney();
    /// Stores the cached money, then re-reads it; false when the check failed.
    bool setMoney();
    /// Re-reads the stored money first, so a stale cache never overwrites it.
    bool addMoney(std::int32_t _hwMn);
    /// No lower bound: buyers test the balance first.
    bool takeMoney(std::int32_t _hwMn);

    // Upgrades.
    std::int32_t getEnginePowerLvl();
    bool setEnginePowerLvlLvl(std::int32_t _enginePowerLvl);
    bool updateEnginePowerLvl();
    std::int32_t getMassLvl();
    bool setMassLvl(std::int32_t _massLvl);
    bool updateMassLvl();
    /// Both upgrade levels back to 1; money spent on them is not returned.
    void developResetBtn();

    // Records, seconds; 9999 means none yet. Key names use the cached track and level.
    std::string determineKeyNameLapRecordEver() const;
    std::string determineKeyNameActualLvlLapRecord() const;
    std::string determineKeyNameActualLvlRecord() const;
    /// Per field size: level mod 10 computer riders, 10 where that is 0.
    std::string determineKeyNameNumberOpponentsLapRecord() const;
    float getLapRecord();
    bool setLapRecord(float _lapRecord);
    float getActualLvlLapRecord();
    bool setActualLvlLapRecord(float _actualLvlLapRecord);
    float getActualLvlRecord();
    bool setActualLvlRecord(float _actualLvlRecord);
    float getNrOppRecord();
    bool setNrOppRecord(float _raceTime);

    // Counters.
    std::int32_t getStartRaceCount();
    bool addStartRaceCount();
    std::int32_t getEndRaceCount();
    bool addEndRaceCount();
    std::int32_t getLapRaceCount();
    bool addLapRaceCount();
    /// Finished races on a level up to and including its first win.
    std::int32_t getLvlRaceCount(std::int32_t _nrLvl);
    bool addLvlRaceCount(std::int32_t _nrLvl);
    /// Whether the level has been won.
    bool getLvlRaceCountFL(std::int32_t _nrLvl);
    /// Sets the won flag when `_flag` is true (and returns true); false writes nothing and returns
    /// false.
    bool setLvlRaceCountFL(std::int32_t _nrLvl, bool _flag);
    /// Races finished in `_place`, counted from 1.
    std::int32_t getPlaceRaceCount(std::int32_t _place);
    bool addPlaceRaceCount(std::int32_t _place);

    // Advertisements.
    /// Count-down to the next advertisement; may be negative.
    std::int32_t getAdvCnt();
    bool oddAdvCnt();
    /// Writes the count-down; the cache is not touched.
    bool setAdvCnt(std::int32_t _hwMn);
    /// Money paid by the level screen's advertisement button.
    std::int32_t getAdvPriceSmall();
    /// Raises the advertisement prize to an eighth of `_hwMn` (a prize paid) when that is more.
    void setAdvPriceSmall(std::int32_t _hwMn);

    // Options.
    bool getOptSoundSoundsAll();
    bool setOptSoundSoundsAll(bool _flag);
    bool getOptSoundSounds();
    bool setOptSoundSounds(bool _flag);
    bool getOptGraDustOnRoad();
    bool setOptGraDustOnRoad(bool _flag);
    bool getOptGraTraceOfTires();
    bool setOptGraTraceOfTires(bool _flag);
    bool getOptGraTraceOfTiresColorLight();
    bool setOptGraTraceOfTiresColorLight(bool _flag);
    bool getOptMoreStats();
    bool setOptMoreStats(bool _flag);
    /// The music toggle of the options' sound page, "optSoundMusic" (default on); the music
    /// reads it, under the all-sound option.
    bool getOptSoundMusic();
    bool setOptSoundMusic(bool _flag);
    /// The screen-shake toggle of the options' graphics page, "optShake" (default on): whether a
    /// hard crash of the player's rider shakes the race's camera.
    bool getOptShake();
    bool setOptShake(bool _flag);
    /// The best-lap ghost toggle of the options' graphics page, "optGhost" (default on).
    bool getOptGhost();
    bool setOptGhost(bool _flag);
    /// The best lap's ghost of track `_nrTrack` as the race's ghost wrote it, under
    /// "ghostTrack<T>"; empty when there is none.
    std::string getLapGhost(std::int32_t _nrTrack);
    void setLapGhost(std::int32_t _nrTrack, const std::string& _ghost);

    // Tire-trace darkening.
    float getDeltaTraceOfTiresColorDark();
    /// A random darkening between the stored value minus 0.1 and the stored value; one per rider.
    float getDeltaTraceOfTiresColorDarkRandom();
    /// Adds `_odd` to the stored darkening while it is below `_min`; always true.
    bool deltaTraceOfTiresColorDarkOdd(float _odd, float _min);

    // Shop.
    /// State of the item under `_name` ("shp" + inventory number): 0 not bought, 1 bought, 2
    /// active.
    std::int32_t shopStuffGetState(const std::string& _name);
    void shopStuffSetState(const std::string& _name, std::int32_t _stateNr);
    /// Image name of the active item of type "track", "look" or "smoke"; empty (and logged)
    /// otherwise.
    std::string shopStuffGetActive(const std::string& _name);
    std::string shopStuffGetActiveTrack();
    std::string shopStuffGetActiveLook();
    std::string shopStuffGetActiveSmoke();
    /// Activates `_name` for type "track", "look" or "smoke"; other types are logged and ignored.
    void shopStuffSetActive(const std::string& _nameType, const std::string& _name);
    /// Activating a track item ("track" + two digits, "track02" for track 1) also makes it the
    /// current track.
    void shopStuffSetActiveTrack(const std::string& _name);
    void shopStuffSetActiveLook(const std::string& _name);
    void shopStuffSetActiveSmoke(const std::string& _name);

  private:
    /// Default and check slot of a guarded int; none for other keys.
    struct Guard {
        std::int32_t defaultValue;
        int slot;
    };
    static std::optional<Guard> guardOf(const std::string& key);

    platform::KeyValueStore& keys();
    /// The generator handed in, else the run's.
    platform::Random& random();
    /// The check value of `value` in `slot`; none when the slot's index keys are absent or out of
    /// range.
    std::optional<std::int32_t> checkValue(std::int32_t value, int slot);
    /// Whether a stored guarded value is vouched for by its check value.
    bool passesCheck(const std::string& key, std::int32_t value, std::int32_t defaultValue,
                     int slot);
    /// Clears "checkFL" and lets checkKeyStore wipe and reload.
    void wipeStore();
    bool addToCounter(const std::string& key);
    bool readFlag(const std::string& key, bool defaultValue);
    bool writeFlag(const std::string& key, bool on);

    std::int32_t minLvl = 1;
    std::int32_t maxLvl = 1;
    std::int32_t actualLvl = 1;
    std::int32_t actualTrack = 0;
    std::int32_t massLvl = 1;
    std::int32_t enginePowerLvl = 1;
    std::int32_t money = 0;
    std::int32_t advCnt = 7;
    float lapRecord = 9999.0f;
    float actualLvlLapRecord = 9999.0f;
    float actualLvlRecord = 9999.0f;
    float actualNrOppRecord = 9999.0f;
    platform::KeyValueStore* keyStore = nullptr;
    platform::Random* random_ = nullptr;
};

} // namespace playerdata
