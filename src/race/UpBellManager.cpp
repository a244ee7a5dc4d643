/*
 * Writes the level and money numbers into the strip's text objects, and rewrites the money
 * whenever the stored amount differs from the one last shown.
 */
#include "race/UpBellManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"

#include <algorithm>
#include <string>

namespace race {

namespace {

void write(platform::Object* holder, std::int32_t value)
{
    if (holder == nullptr) {
        return;
    }
    if (auto* text = holder->get<platform::Text>()) {
        text->setText(std::to_string(value));
    }
}

} // namespace

void UpBellManager::setTextNrLevel(std::int32_t _nrLvl)
{
    write(textNrLevelObj, _nrLvl);
}

void UpBellManager::setTextMoney(std::int32_t _hwMn)
{
    // The uncapped amount is kept: with 1200000 stored and 999999 kept here, frame would see a
    // difference and rewrite the text every time.
    shownMoney = _hwMn;
    write(textMoneyObj, std::min<std::int32_t>(_hwMn, 999999));
}

void UpBellManager::refreshTextHwMnMoney()
{
    auto* playerData =
        playerDataObj != nullptr ? playerDataObj->get<playerdata::PlayerData>() : nullptr;
    if (playerData != nullptr) {
        setTextMoney(playerData->getMoney());
    }
}

void UpBellManager::frame()
{
    auto* playerData =
        playerDataObj != nullptr ? playerDataObj->get<playerdata::PlayerData>() : nullptr;
    // Until an amount has been shown, shownMoney is empty and differs from every number, so the
    // text gets written even for 0.
    if (playerData != nullptr && shownMoney != playerData->getMoney()) {
        setTextMoney(playerData->getMoney());
    }
}

void UpBellManager::references(platform::References& refs) const
{
    refs.required("textNrLevelObj", textNrLevelObj);
    refs.required("textMoneyObj", textMoneyObj);
    refs.required("playerDataObj", playerDataObj);
}

} // namespace race
