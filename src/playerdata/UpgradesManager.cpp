/*
 * Shows the engine and mass upgrades with their prices and sells one step of either at a time.
 * Both buttons run the same purchase routine, which gets the present level, its cap and a lambda
 * that stores the raised level; after a sale the panel is redrawn from the store. The progress
 * rules, the player data and the texts are looked up on demand, so the redraw, the buttons and the
 * text setters also work before `start` has run. When the data cannot be found, a redraw or a
 * button press does nothing.
 */
#include "playerdata/UpgradesManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ProgressDataManager.hpp"
#include "scenery/AudioClipsManager.hpp"

#include <string>

namespace playerdata {

namespace {

// A missing holder gives a null text, which `write` skips, so one unwired label does not stop the
// others from being drawn.
platform::Text* textOf(platform::Object* holder)
{
    return holder != nullptr ? holder->get<platform::Text>() : nullptr;
}

void write(platform::Text* text, std::string value)
{
    if (text != nullptr) {
        text->setText(std::move(value));
    }
}

} // namespace

void UpgradesManager::start()
{
    fetch();
    // The panel shows the stored levels from its first frame, not only after the first refresh.
    refreshTextUpgrades();
}

void UpgradesManager::fetch()
{
    // The rules come first because the player data is reached through them. Each pointer is tested
    // on its own, so a later call can fill in what an earlier one could not find.
    if (progressData == nullptr && progressDataObj != nullptr) {
        progressData = progressDataObj->get<ProgressDataManager>();
    }
    if (playerData == nullptr && progressData != nullptr) {
        playerData = progressData->getPlayerData();
    }
    // The engine level text stands for the whole group: all four are looked up again on each call
    // until it is found, and then left alone.
    if (textEngineLvl == nullptr) {
        textEngineLvl = textOf(textEngineLvlObj);
        textEngineMoney = textOf(textEngineMoneyObj);
        textMassLvl = textOf(textMassLvlObj);
        textMassMoney = textOf(textMassMoneyObj);
    }
}

void UpgradesManager::refreshTextUpgrades()
{
    fetch();
    if (playerData == nullptr || progressData == nullptr) {
        return;
    }
    const std::int32_t engine = playerData->getEnginePowerLvl();
    const std::int32_t mass = playerData->getMassLvl();
    setTextEngineLvl(engine);
    // The cap is the last level that can still be bought from. At engine level 30 the price is
    // shown; at 31 the comparison is true and "max  " replaces it.
    setTextEngineMoney(progressData->moneyForUpgrade(engine), engine > maxLvlEngine);
    setTextMassLvl(mass);
    setTextMassMoney(progressData->moneyForUpgrade(mass), mass > maxLvlMass);
}

// Uses `playerData` and `progressData` without testing them, so a caller must have fetched and
// checked both. `level` must be the stored level from before the purchase, as the price is worked
// out from it.
template <class Raise>
void UpgradesManager::buy(std::int32_t level, std::int32_t cap, const char* atCapLog,
                          const char* shortLog, Raise raise)
{
    const std::int32_t money = playerData->getMoney();
    const std::int32_t price = progressData->moneyForUpgrade(level);
    // The cap comes first: at the top level the button only logs, whatever the money.
    if (level > cap) {
        platform::Log::line(atCapLog);
        return;
    }
    // Money equal to the price is enough: with a price of 100, a player with 100 buys and one with
    // 99 gets the warning.
    if (money < price) {
        platform::Log::line(shortLog);
        callIfSet(levelScreen.animatorMoneyNoEnoughStart);
        return;
    }
    upgradeEffects();
    raise();
    // `price` was taken before `raise` changed the level, so the player pays for the step just
    // bought and not for the next one. Both redraws follow the two changes to the store, or they
    // would show old values.
    playerData->takeMoney(price);
    refreshTextUpgrades();
    callIfSet(levelScreen.refreshTextMoney);
}

void UpgradesManager::buttonUpgradeEngine()
{
    fetch();
    if (playerData == nullptr || progressData == nullptr) {
        return;
    }
    buy(playerData->getEnginePowerLvl(), maxLvlEngine, "max engine level...",
        "NO ENOUGH MONEY FOR ENGINE UPGRADE", [this] { playerData->updateEnginePowerLvl(); });
}

void UpgradesManager::buttonUpgradeMass()
{
    fetch();
    if (playerData == nullptr || progressData == nullptr) {
        return;
    }
    buy(playerData->getMassLvl(), maxLvlMass, "max mass level...",
        "NO ENOUGH MONEY FOR MASS UPGRADE", [this] { playerData->updateMassLvl(); });
}

void UpgradesManager::upgradeEffects()
{
    // The sound is optional; the animation is started with or without it.
    if (audioClipsObj != nullptr) {
        if (auto* sounds = audioClipsObj->get<scenery::AudioClipsManager>()) {
            sounds->playUpgrade01();
        }
    }
    callIfSet(levelScreen.animatorUpgradeBumniStart);
}

void UpgradesManager::setTextEngineLvl(std::int32_t _lvl)
{
    fetch();
    write(textEngineLvl, std::to_string(_lvl));
}

void UpgradesManager::setTextMassLvl(std::int32_t _lvl)
{
    fetch();
    write(textMassLvl, std::to_string(_lvl));
}

void UpgradesManager::setTextEngineMoney(std::int32_t _hwMn, bool _maxLvlFL)
{
    fetch();
    write(textEngineMoney, _maxLvlFL ? "max  " : std::to_string(_hwMn));
}

void UpgradesManager::setTextMassMoney(std::int32_t _hwMn, bool _maxLvlFL)
{
    fetch();
    write(textMassMoney, _maxLvlFL ? "max  " : std::to_string(_hwMn));
}

void UpgradesManager::references(platform::References& refs) const
{
    refs.required("progressDataObj", progressDataObj);
    refs.required("textEngineLvlObj", textEngineLvlObj);
    refs.required("textEngineMoneyObj", textEngineMoneyObj);
    refs.required("textMassLvlObj", textMassLvlObj);
    refs.required("textMassMoneyObj", textMassMoneyObj);
    refs.required("audioClipsObj", audioClipsObj);
}

} // namespace playerdata
