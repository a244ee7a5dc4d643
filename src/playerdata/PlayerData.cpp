#include "playerdata/PlayerData.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/KeyValueStore.hpp"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace playerdata {

namespace {

// Slots that get a pair of indices. A slot number must stay below this; the highest in use is 21,
// from actualLvlSlot(2).
constexpr int checkSlots = 30;
constexpr int trackCount = 3;
// What the record getters return when no time has been stored yet.
constexpr float noRecord = 9999.0f;
constexpr const char* darkeningKey = "deltaTraceOfTiresColorDark";

/// A number in decimal with leading zeros to `width` digits ("smallD007", "lvlRaceCount00012").
std::string padded(std::int32_t number, int width)
{
    // Room for the longest int, "-2147483648", and its end mark. The width is a minimum and cuts
    // nothing: 1234 at width 3 stays "1234".
    std::array<char, 16> text{};
    std::snprintf(text.data(), text.size(), "%0*d", width, static_cast<int>(number));
    return text.data();
}

/// Counters, levels and money never wrap around: a sum past the int range stops at its end.
std::int32_t plus(std::int32_t a, std::int64_t b)
{
    // Added in 64 bits, so the sum itself cannot overflow before it is clamped: 2147483647 plus 1
    // stays 2147483647.
    const std::int64_t sum = std::int64_t{a} + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

/// Track 0 uses the bare name, tracks 1 and 2 append their number.
std::string perTrack(const char* name, int track)
{
    return track == 0 ? name : name + std::to_string(track);
}

// Tracks 0, 1 and 2 give slots 0, 10 and 11, clear of slots 2 to 5, which other values use.
// Renumbering a slot would test values already saved against a different index pair.
int maxLvlSlot(int track)
{
    return track == 0 ? 0 : track + 9;
}
// Tracks 0, 1 and 2 give slots 1, 20 and 21.
int actualLvlSlot(int track)
{
    return track == 0 ? 1 : track + 19;
}

} // namespace

PlayerData::PlayerData(platform::KeyValueStore& store, platform::Random* random)
    : keyStore(&store), random_(random)
{
}

void PlayerData::start()
{
    // A store handed to the constructor takes precedence over the scene's.
    if (keyStore == nullptr) {
        keyStore = &scene().store();
    }
    checkKeyStore();
}

int PlayerData::startOrder() const
{
    // The lowest int there is, so no other component can ask for a smaller order.
    return std::numeric_limits<int>::min();
}

platform::Random& PlayerData::random()
{
    return random_ != nullptr ? *random_ : scene().random();
}

platform::KeyValueStore& PlayerData::keys()
{
    assert(keyStore != nullptr && "PlayerData used before it started");
    return *keyStore;
}

// ---- Start and loading ----

void PlayerData::checkKeyStore()
{
    // A missing flag reads as 0, so a new store and a wiped one take the same path.
    if (keys().getInt("checkFL", 0) == 0) {
        // Old entries must go before new indices are drawn: their check values were worked out
        // with the old ones.
        keys().deleteAll();
        // The indices go in before the flag: a crash between the two leaves the flag at 0, and
        // the next start simply initialises again.
        setSafeD();
        keys().setInt("checkFL", 1);
    }
    loadPlayerData();
}

bool PlayerData::loadPlayerData()
{
    // The track comes first, because the level and lap record getters below build their keys from
    // it.
    actualTrack = keys().getInt("actualTrack", 0);
    minLvl = keys().getInt("minLvl", 1);
    getMaxLvl();
    getActualLvl();
    massLvl = safeDataVariableIntGet("massLvl", 1, 2);
    enginePowerLvl = safeDataVariableIntGet("enginePowerLvl", 1, 3);
    money = safeDataVariableIntGet("money", 0, 4);
    getLapRecord();
    advCnt = keys().getInt("advCnt", 7);
    // The darkening is saved like other values but set back to zero on each load, so it does not
    // carry over to the next start.
    keys().setFloat(darkeningKey, 0.0f);
    return true;
}

// ---- The saved-value check ----

void PlayerData::setSafeD()
{
    // An index is a float draw over [0, 13] cut to an int; the top end 13 folds onto 12.
    const auto draw = [this](std::size_t tableSize) {
        const float r = random().range(0.0f, static_cast<float>(tableSize));
        return std::min(static_cast<std::int32_t>(r), static_cast<std::int32_t>(tableSize) - 1);
    };
    platform::IntEntries indices;
    indices.reserve(2 * checkSlots);
    for (std::int32_t i = 0; i < checkSlots; ++i) {
        indices.emplace_back("smallD" + padded(i, 3), draw(safeArrSmallD.size()));
    }
    for (std::int32_t i = 0; i < checkSlots; ++i) {
        indices.emplace_back("bigD" + padded(i, 3), draw(safeArrBigD.size()));
    }
    keys().setInts(indices);
}

std::optional<std::int32_t> PlayerData::checkValue(std::int32_t value, int slot)
{
    // A missing index reads as -1, which fails the range test and ends in nullopt, not in a read
    // outside the table.
    const std::int32_t small = keys().getInt("smallD" + padded(slot, 3), -1);
    const std::int32_t big = keys().getInt("bigD" + padded(slot, 3), -1);
    const auto inRange = [](std::int32_t index, std::size_t size) {
        return index >= 0 && static_cast<std::size_t>(index) < size;
    };
    if (!inRange(small, safeArrSmallD.size()) || !inRange(big, safeArrBigD.size())) {
        return std::nullopt;
    }
    // The slot's two indices pick a multiplier m and a divisor d; the check value is the remainder
    // of value times m by d.
    const std::int32_t m = safeArrSmallD[static_cast<std::size_t>(small)];
    const std::int32_t d = safeArrBigD[static_cast<std::size_t>(big)];
    // The 32-bit two's-complement product: the high bits drop and the result may be negative;
    // the remainder truncates and keeps that sign.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) *
                                                   static_cast<std::uint32_t>(m));
    // With m = 7 and d = 100, 250 gives 1750 and so 50. With m = 2, 1500000000 wraps to
    // -1294967296 and gives -96.
    return product % d;
}

bool PlayerData::passesCheck(const std::string& key, std::int32_t value, std::int32_t defaultValue,
                             int slot)
{
    // A default needs no check value, since a key that was never written reads as its default.
    // This also lets the reload after a wipe finish without wiping again.
    if (value == defaultValue) {
        return true;
    }
    const std::int32_t stored = keys().getInt("S" + key + "S", -1);
    const std::optional<std::int32_t> expected = checkValue(value, slot);
    // Index keys missing while "checkFL" is 1 were removed from outside: that fails too.
    return expected.has_value() && stored == *expected;
}

// Lowering the flag sends checkKeyStore down its first-start path: every key is deleted, records
// and options included, new indices are drawn and the members are reloaded. When a read inside
// loadPlayerData leads here, the load runs nested and the outer one then goes on with the
// defaults.
void PlayerData::wipeStore()
{
    keys().setInt("checkFL", 0);
    checkKeyStore();
}

std::int32_t PlayerData::safeDataVariableIntGet(const std::string& _nameVar, std::int32_t _min,
                                                int _arrIdx)
{
    const std::int32_t value = keys().getInt(_nameVar, _min);
    if (passesCheck(_nameVar, value, _min, _arrIdx)) {
        return value;
    }
    wipeStore();
    // The wipe removed the key, so this read gives _min.
    return keys().getInt(_nameVar, _min);
}

bool PlayerData::safeDataVariableSet(const std::string& _nameVar, std::int32_t _hwMn,
                                     const std::string& _nameType, std::int32_t _min, int _arrIdx)
{
    // Nothing is stored for another type name, though the result is still true.
    if (_nameType != "int") {
        return true;
    }
    // The old value is vouched for before it is replaced.
    if (!passesCheck(_nameVar, keys().getInt(_nameVar, _min), _min, _arrIdx)) {
        // The new value is dropped along with the old data; false tells the caller that the store
        // now holds defaults.
        wipeStore();
        return false;
    }
    const std::optional<std::int32_t> check = checkValue(_hwMn, _arrIdx);
    // Can be reached after the old value passed, because a value at its default passes without its
    // indices being needed.
    if (!check.has_value()) {
        wipeStore();
        return false;
    }
    // One commit: a crash between the value and its check value would wipe the store at the
    // next read.
    keys().setInts({{_nameVar, _hwMn}, {"S" + _nameVar + "S", *check}});
    return true;
}

// ---- Any stored int ----

std::optional<PlayerData::Guard> PlayerData::guardOf(const std::string& key)
{
    // Default and slot must match those in the value's own getter and setter. Otherwise a value
    // written through setStoredInt would be checked there with other indices and could wipe the
    // store.
    static const std::pair<const char*, Guard> guarded[] = {
        {"maxLvl", {1, maxLvlSlot(0)}},
        {"maxLvl1", {1, maxLvlSlot(1)}},
        {"maxLvl2", {1, maxLvlSlot(2)}},
        {"actualLvl", {1, actualLvlSlot(0)}},
        {"actualLvl1", {1, actualLvlSlot(1)}},
        {"actualLvl2", {1, actualLvlSlot(2)}},
        {"massLvl", {1, 2}},
        {"enginePowerLvl", {1, 3}},
        {"money", {0, 4}},
        {"advPriceSmall", {10, 5}},
    };
    for (const auto& [name, guard] : guarded) {
        if (key == name) {
            return guard;
        }
    }
    return std::nullopt;
}

bool PlayerData::setStoredInt(const std::string& _key, std::int32_t _value)
{
    bool stored = true;
    if (const auto guard = guardOf(_key)) {
        stored = safeDataVariableSet(_key, _value, "int", guard->defaultValue, guard->slot);
    } else {
        keys().setInt(_key, _value);
    }
    // The key may belong to one of these members, or be the track that selects the level keys, so
    // they are read again. The track goes first for that reason.
    actualTrack = keys().getInt("actualTrack", 0);
    minLvl = keys().getInt("minLvl", 1);
    getMaxLvl();
    getActualLvl();
    getMassLvl();
    getEnginePowerLvl();
    getMoney();
    return stored;
}

std::int32_t PlayerData::getStoredInt(const std::string& _key)
{
    if (const auto guard = guardOf(_key)) {
        return safeDataVariableIntGet(_key, guard->defaultValue, guard->slot);
    }
    // A missing unguarded key reads as 0 here, whatever its own getter falls back on; getAdvCnt,
    // for one, uses 7.
    return keys().getInt(_key, 0);
}

// ---- Track and levels ----

int PlayerData::getActualTrack() const
{
    return actualTrack;
}

// Changes the track alone. maxLvl, actualLvl and lapRecord keep the former track's values until
// their getters run, and record key names use actualLvl.
bool PlayerData::setActualTrack(int _actualTrack)
{
    actualTrack = _actualTrack;
    keys().setInt("actualTrack", actualTrack);
    return true;
}

int PlayerData::getMinLvl() const
{
    return minLvl;
}

std::int32_t PlayerData::getMaxLvl()
{
    maxLvl = getMaxLvl(actualTrack);
    return maxLvl;
}

std::int32_t PlayerData::getMaxLvl(int _trackNr)
{
    // Reads another track's level without touching the maxLvl member, which belongs to the current
    // track.
    return safeDataVariableIntGet(perTrack("maxLvl", _trackNr), 1, maxLvlSlot(_trackNr));
}

bool PlayerData::setMaxLvl(std::int32_t _maxLvl)
{
    const bool stored = safeDataVariableSet(perTrack("maxLvl", actualTrack), _maxLvl, "int", 1,
                                            maxLvlSlot(actualTrack));
    // Read back from the store, not copied from the argument: if the write ended in a wipe, the
    // member must show the default.
    maxLvl = getMaxLvl();
    return stored;
}

std::int32_t PlayerData::getActualLvl()
{
    // Refreshes the member that the per-level record keys are built from.
    actualLvl =
        safeDataVariableIntGet(perTrack("actualLvl", actualTrack), 1, actualLvlSlot(actualTrack));
    return actualLvl;
}

bool PlayerData::setActualLvl(std::int32_t _actualLvl)
{
    const bool stored = safeDataVariableSet(perTrack("actualLvl", actualTrack), _actualLvl, "int",
                                            1, actualLvlSlot(actualTrack));
    actualLvl = getActualLvl();
    return stored;
}

// ---- Money ----

std::int32_t PlayerData::getMoney()
{
    money = safeDataVariableIntGet("money", 0, 4);
    return money;
}

// Stores the money member, so the caller changes that first. The read after it picks up 0 if the
// write led to a wipe.
bool PlayerData::setMoney()
{
    const bool stored = safeDataVariableSet("money", money, "int", 0, 4);
    money = getMoney();
    return stored;
}

bool PlayerData::addMoney(std::int32_t _hwMn)
{
    // Starts from the checked amount in the store, as the member may be out of date; if that read
    // wipes the store, the sum starts from 0.
    getMoney();
    money = plus(money, _hwMn);
    return setMoney();
}

bool PlayerData::takeMoney(std::int32_t _hwMn)
{
    getMoney();
    // Widened before the sign is turned, because the lowest int has no positive counterpart in 32
    // bits. There is no stop at zero: 50 less 80 is stored as -30.
    money = plus(money, -std::int64_t{_hwMn});
    return setMoney();
}

// ---- Upgrades ----

std::int32_t PlayerData::getEnginePowerLvl()
{
    enginePowerLvl = safeDataVariableIntGet("enginePowerLvl", 1, 3);
    return enginePowerLvl;
}

bool PlayerData::setEnginePowerLvlLvl(std::int32_t _enginePowerLvl)
{
    const bool stored = safeDataVariableSet("enginePowerLvl", _enginePowerLvl, "int", 1, 3);
    getEnginePowerLvl();
    return stored;
}

bool PlayerData::updateEnginePowerLvl()
{
    // The getter runs first, so the step counts from the stored level and not from an old member;
    // at the top of the int range the level stays put.
    return setEnginePowerLvlLvl(plus(getEnginePowerLvl(), 1));
}

std::int32_t PlayerData::getMassLvl()
{
    massLvl = safeDataVariableIntGet("massLvl", 1, 2);
    return massLvl;
}

bool PlayerData::setMassLvl(std::int32_t _massLvl)
{
    const bool stored = safeDataVariableSet("massLvl", _massLvl, "int", 1, 2);
    getMassLvl();
    return stored;
}

bool PlayerData::updateMassLvl()
{
    return setMassLvl(plus(getMassLvl(), 1));
}

// Puts both upgrades back to level 1 in the store. The two members keep their old values until
// their getters run.
void PlayerData::developResetBtn()
{
    safeDataVariableSet("massLvl", 1, "int", 1, 2);
    safeDataVariableSet("enginePowerLvl", 1, "int", 1, 3);
}

// ---- Records ----

std::string PlayerData::determineKeyNameLapRecordEver() const
{
    // Used for tracks other than 0, whose lap record lies under the bare "lapRecord".
    return "lapRecord" + std::to_string(actualTrack) + "V";
}

std::string PlayerData::determineKeyNameActualLvlLapRecord() const
{
    // Built from the members as last loaded: track 1 at level 12 gives "actualLvlLapRecord1V12".
    return "actualLvlLapRecord" + std::to_string(actualTrack) + "V" + std::to_string(actualLvl);
}

std::string PlayerData::determineKeyNameActualLvlRecord() const
{
    return "actualLvlRecord" + std::to_string(actualTrack) + "V" + std::to_string(actualLvl);
}

std::string PlayerData::determineKeyNameNumberOpponentsLapRecord() const
{
    // Levels run in tens, with a last digit of 0 counting as 10: level 7 gives 7, 20 gives 10 and
    // 23 gives 3. Levels 3, 13 and 23 of a track therefore share one record.
    const std::int32_t opponents = actualLvl % 10 == 0 ? 10 : actualLvl % 10;
    return "numberOpponentsRaceRecord" + std::to_string(actualTrack) + "V" +
           std::to_string(opponents);
}

float PlayerData::getLapRecord()
{
    lapRecord =
        keys().getFloat(actualTrack == 0 ? "lapRecord" : determineKeyNameLapRecordEver(), noRecord);
    return lapRecord;
}

// Overwrites without comparing, as the other record setters do; whether the time is better is for
// the caller to decide.
bool PlayerData::setLapRecord(float _lapRecord)
{
    lapRecord = _lapRecord;
    keys().setFloat(actualTrack == 0 ? "lapRecord" : determineKeyNameLapRecordEver(), lapRecord);
    return true;
}

float PlayerData::getActualLvlLapRecord()
{
    actualLvlLapRecord = keys().getFloat(determineKeyNameActualLvlLapRecord(), noRecord);
    return actualLvlLapRecord;
}

bool PlayerData::setActualLvlLapRecord(float _actualLvlLapRecord)
{
    // The key follows the current track and level, so both must still be those of the race when
    // its time is stored.
    actualLvlLapRecord = _actualLvlLapRecord;
    keys().setFloat(determineKeyNameActualLvlLapRecord(), actualLvlLapRecord);
    return true;
}

float PlayerData::getActualLvlRecord()
{
    actualLvlRecord = keys().getFloat(determineKeyNameActualLvlRecord(), noRecord);
    return actualLvlRecord;
}

bool PlayerData::setActualLvlRecord(float _actualLvlRecord)
{
    actualLvlRecord = _actualLvlRecord;
    keys().setFloat(determineKeyNameActualLvlRecord(), actualLvlRecord);
    return true;
}

float PlayerData::getNrOppRecord()
{
    actualNrOppRecord = keys().getFloat(determineKeyNameNumberOpponentsLapRecord(), noRecord);
    return actualNrOppRecord;
}

bool PlayerData::setNrOppRecord(float _raceTime)
{
    actualNrOppRecord = _raceTime;
    keys().setFloat(determineKeyNameNumberOpponentsLapRecord(), actualNrOppRecord);
    return true;
}

// ---- Counters ----

bool PlayerData::addToCounter(const std::string& key)
{
    // A counter that is not there yet starts from 0, so the first call stores 1.
    keys().setInt(key, plus(keys().getInt(key, 0), 1));
    return true;
}

std::int32_t PlayerData::getStartRaceCount()
{
    return keys().getInt("startRaceCount", 0);
}
bool PlayerData::addStartRaceCount()
{
    return addToCounter("startRaceCount");
}
std::int32_t PlayerData::getEndRaceCount()
{
    return keys().getInt("endRaceCount", 0);
}
bool PlayerData::addEndRaceCount()
{
    return addToCounter("endRaceCount");
}
std::int32_t PlayerData::getLapRaceCount()
{
    return keys().getInt("lapRaceCount", 0);
}
bool PlayerData::addLapRaceCount()
{
    return addToCounter("lapRaceCount");
}

std::int32_t PlayerData::getLvlRaceCount(std::int32_t _nrLvl)
{
    return keys().getInt("lvlRaceCount" + padded(_nrLvl, 5), 0);
}

bool PlayerData::addLvlRaceCount(std::int32_t _nrLvl)
{
    return addToCounter("lvlRaceCount" + padded(_nrLvl, 5));
}

bool PlayerData::getLvlRaceCountFL(std::int32_t _nrLvl)
{
    return readFlag("lvlRaceCountFL" + padded(_nrLvl, 5), false);
}

bool PlayerData::setLvlRaceCountFL(std::int32_t _nrLvl, bool _flag)
{
    // The won flag is never cleared, except by a store wipe.
    if (!_flag) {
        return false;
    }
    return writeFlag("lvlRaceCountFL" + padded(_nrLvl, 5), true);
}

std::int32_t PlayerData::getPlaceRaceCount(std::int32_t _place)
{
    // Reading and counting must pad to the same width, or they would use different keys; place 2
    // is "placeRaceCount002".
    return keys().getInt("placeRaceCount" + padded(_place, 3), 0);
}

bool PlayerData::addPlaceRaceCount(std::int32_t _place)
{
    return addToCounter("placeRaceCount" + padded(_place, 3));
}

// ---- Advertisements ----

std::int32_t PlayerData::getAdvCnt()
{
    advCnt = keys().getInt("advCnt", 7);
    return advCnt;
}

bool PlayerData::oddAdvCnt()
{
    getAdvCnt();
    // Counts down from the stored number, 7 at first, so the first call on a new store leaves 6.
    // It does not stop at zero.
    advCnt = plus(advCnt, -1);
    keys().setInt("advCnt", advCnt);
    return true;
}

bool PlayerData::setAdvCnt(std::int32_t _hwMn)
{
    // Writes the store alone; the advCnt member follows at the next getAdvCnt.
    keys().setInt("advCnt", _hwMn);
    return true;
}

std::int32_t PlayerData::getAdvPriceSmall()
{
    return safeDataVariableIntGet("advPriceSmall", 10, 5);
}

void PlayerData::setAdvPriceSmall(std::int32_t _hwMn)
{
    // An eighth of the amount, cut to a whole number: 100 gives 12. The stored price can only rise
    // here; from the default 10 it takes at least 88, which gives 11, as 87 still gives 10.
    const auto eighth = static_cast<std::int32_t>(static_cast<float>(_hwMn) * 0.125f);
    if (getAdvPriceSmall() < eighth) {
        safeDataVariableSet("advPriceSmall", eighth, "int", 10, 5);
    }
}

// ---- Options ----

bool PlayerData::readFlag(const std::string& key, bool defaultValue)
{
    // Flags are kept as ints; a value other than 0 counts as on.
    return keys().getInt(key, defaultValue ? 1 : 0) != 0;
}

bool PlayerData::writeFlag(const std::string& key, bool on)
{
    keys().setInt(key, on ? 1 : 0);
    return true;
}

bool PlayerData::getOptSoundSoundsAll()
{
    return readFlag("optSoundSoundsAll", true);
}
bool PlayerData::setOptSoundSoundsAll(bool _flag)
{
    return writeFlag("optSoundSoundsAll", _flag);
}
bool PlayerData::getOptSoundSounds()
{
    return readFlag("optSoundSounds", true);
}
bool PlayerData::setOptSoundSounds(bool _flag)
{
    return writeFlag("optSoundSounds", _flag);
}
bool PlayerData::getOptGraDustOnRoad()
{
    return readFlag("optGraDustOnRoad", true);
}
bool PlayerData::setOptGraDustOnRoad(bool _flag)
{
    return writeFlag("optGraDustOnRoad", _flag);
}
bool PlayerData::getOptGraTraceOfTires()
{
    return readFlag("optGraTraceOfTires", true);
}
bool PlayerData::setOptGraTraceOfTires(bool _flag)
{
    return writeFlag("optGraTraceOfTires", _flag);
}
bool PlayerData::getOptGraTraceOfTiresColorLight()
{
    return readFlag("optGraTraceOfTiresColorLight", false);
}
bool PlayerData::setOptGraTraceOfTiresColorLight(bool _flag)
{
    return writeFlag("optGraTraceOfTiresColorLight", _flag);
}
bool PlayerData::getOptMoreStats()
{
    return readFlag("optMoreStats", false);
}
bool PlayerData::setOptMoreStats(bool _flag)
{
    return writeFlag("optMoreStats", _flag);
}
bool PlayerData::getOptSoundMusic()
{
    return readFlag("optSoundMusic", true);
}
bool PlayerData::setOptSoundMusic(bool _flag)
{
    return writeFlag("optSoundMusic", _flag);
}
bool PlayerData::getOptShake()
{
    return readFlag("optShake", true);
}
bool PlayerData::setOptShake(bool _flag)
{
    return writeFlag("optShake", _flag);
}
bool PlayerData::getOptGhost()
{
    return readFlag("optGhost", true);
}
bool PlayerData::setOptGhost(bool _flag)
{
    return writeFlag("optGhost", _flag);
}
std::string PlayerData::getLapGhost(std::int32_t _nrTrack)
{
    return keys().getText("ghostTrack" + std::to_string(_nrTrack), "");
}
void PlayerData::setLapGhost(std::int32_t _nrTrack, const std::string& _ghost)
{
    keys().setText("ghostTrack" + std::to_string(_nrTrack), _ghost);
}

// ---- Tire-trace darkening ----

float PlayerData::getDeltaTraceOfTiresColorDark()
{
    return keys().getFloat(darkeningKey, 0.0f);
}

float PlayerData::getDeltaTraceOfTiresColorDarkRandom()
{
    const float dark = getDeltaTraceOfTiresColorDark();
    return random().range(dark - 0.1f, dark);
}

bool PlayerData::deltaTraceOfTiresColorDarkOdd(float _odd, float _min)
{
    float dark = getDeltaTraceOfTiresColorDark();
    // _min is the level at which steps stop, and the last step may pass it: with a step of 0.1 and
    // _min 0.3, 0.25 becomes 0.35 and then stays.
    if (dark < _min) {
        dark += _odd;
    }
    keys().setFloat(darkeningKey, dark);
    return true;
}

// ---- Shop ----

std::int32_t PlayerData::shopStuffGetState(const std::string& _name)
{
    // The item's name is itself the key, with no prefix, so it must not equal another stored key.
    // An item without an entry has state 0.
    return keys().getInt(_name, 0);
}

void PlayerData::shopStuffSetState(const std::string& _name, std::int32_t _stateNr)
{
    keys().setInt(_name, _stateNr);
}

std::string PlayerData::shopStuffGetActive(const std::string& _name)
{
    if (_name == "track") {
        return shopStuffGetActiveTrack();
    }
    if (_name == "look") {
        return shopStuffGetActiveLook();
    }
    if (_name == "smoke") {
        return shopStuffGetActiveSmoke();
    }
    // An unknown type is logged and gives an empty name.
    platform::Log::line("data stuffActive get error...");
    return {};
}

std::string PlayerData::shopStuffGetActiveTrack()
{
    // The default name stands for track 0, which is also the default of "actualTrack".
    return keys().getText("shpActiveTrack", "track01");
}
std::string PlayerData::shopStuffGetActiveLook()
{
    return keys().getText("shpActiveLook", "look01");
}
std::string PlayerData::shopStuffGetActiveSmoke()
{
    return keys().getText("shpActiveSmoke", "smoke01");
}

void PlayerData::shopStuffSetActive(const std::string& _nameType, const std::string& _name)
{
    if (_nameType == "track") {
        shopStuffSetActiveTrack(_name);
    } else if (_nameType == "look") {
        shopStuffSetActiveLook(_name);
    } else if (_nameType == "smoke") {
        shopStuffSetActiveSmoke(_name);
    } else {
        platform::Log::line("data stuffActive set error...");
    }
}

void PlayerData::shopStuffSetActiveTrack(const std::string& _name)
{
    // "track" + two digits counted from 1; anything else would make a track that does not exist
    // current, so it is refused whole.
    const bool digits = _name.size() == 7 && _name.compare(0, 5, "track") == 0 && _name[5] >= '0' &&
                        _name[5] <= '9' && _name[6] >= '0' && _name[6] <= '9';
    // "track02" gives 0 * 10 + 2 - 1 = 1. "track00" gives -1 and "track04" gives 3, and both are
    // refused below.
    const int track = digits ? (_name[5] - '0') * 10 + (_name[6] - '0') - 1 : -1;
    if (track < 0 || track >= trackCount) {
        platform::Log::line("data stuffActive set error...");
        return;
    }
    // The shop's name and the track number are separate keys that must agree, so both are written
    // here, once the name has passed.
    keys().setText("shpActiveTrack", _name);
    setActualTrack(track);
}

void PlayerData::shopStuffSetActiveLook(const std::string& _name)
{
    // Stored as given: unlike a track name, a look or smoke name is not checked and sets no number
    // alongside.
    keys().setText("shpActiveLook", _name);
}
void PlayerData::shopStuffSetActiveSmoke(const std::string& _name)
{
    keys().setText("shpActiveSmoke", _name);
}

} // namespace playerdata
