/*
 * Drives the end-of-race button that offers cash for an advert. After a race the amount is worked
 * out and shown while the advert manager is asked whether the button may appear; a tap passes that
 * stored amount on. Both requests answer through the same method, which switches the button and,
 * once paid, shows the sum and runs the caller's animation.
 */
#include "screens/AdvBtnManagerEndRace.hpp"

#include "engine/core/Object.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/ProgressDataManager.hpp"
#include "race/AdvManager.hpp"
#include "race/GameMngr.hpp"

#include <string>
#include <utility>

namespace screens {

namespace {

std::string cashText(std::int32_t cash)
{
    return "+" + std::to_string(cash) + "$";
}

} // namespace

void AdvBtnManagerEndRace::start()
{
    textOfHwMn();
}

race::AdvManager* AdvBtnManagerEndRace::adMnr()
{
    // Looked up afresh on each call. Null when any link is absent, and the callers then switch the
    // button off.
    auto* races = gameMngrObj != nullptr ? gameMngrObj->get<race::GameMngr>() : nullptr;
    return races != nullptr ? races->getAdvMgr() : nullptr;
}

platform::Text* AdvBtnManagerEndRace::textOfHwMn()
{
    // Looked up until found, then kept, so it works before or after start().
    if (textHwMn == nullptr && textHwMnObj != nullptr) {
        textHwMn = textHwMnObj->get<platform::Text>();
    }
    return textHwMn;
}

std::int32_t AdvBtnManagerEndRace::cashForAdv(std::int32_t _playerPlace, std::int32_t _actualLvl,
                                              std::int32_t moneyForWinThisLvl)
{
    return playerdata::ProgressDataManager::cashForAdv(_playerPlace, _actualLvl,
                                                       moneyForWinThisLvl);
}

void AdvBtnManagerEndRace::checkAdv(std::int32_t _playerPlace, std::int32_t _actualLvl,
                                    std::int32_t moneyForWinThisLvl,
                                    animationCashAdOkType _animationCashAdOk)
{
    if (cashHwMnOKTextObj != nullptr) {
        cashHwMnOKTextObj->setActive(false);
    }
    animationCashAdOk = std::move(_animationCashAdOk);
    // Stays 0 until the new amount is known, so an answer given during the request below cannot
    // use the previous race's sum.
    hwMnCashForAdv = 0;
    if (race::AdvManager* ads = adMnr()) {
        // The callback holds this component, which must outlive a later answer.
        ads->chackAdvBtnEndRaceIsReady([this](bool on, bool paid) { setOnOff(on, paid); });
    } else {
        setOnOff(false, false);
    }
    const std::int32_t cash = cashForAdv(_playerPlace, _actualLvl, moneyForWinThisLvl);
    if (platform::Text* text = textOfHwMn()) {
        text->setText(cashText(cash));
    }
    hwMnCashForAdv = cash;
}

void AdvBtnManagerEndRace::tapBtn()
{
    if (race::AdvManager* ads = adMnr()) {
        ads->checkAdvBtnEndRace(hwMnCashForAdv, [this](bool on, bool paid) { setOnOff(on, paid); });
    } else {
        setOnOff(false, false);
    }
}

void AdvBtnManagerEndRace::setOnOff(bool _FL, bool _adOKFL)
{
    object().setActive(_FL);
    // Without a payment only the button's visibility changes.
    if (!_adOKFL) {
        return;
    }
    if (cashHwMnOKTextObj != nullptr) {
        if (auto* paid = cashHwMnOKTextObj->get<platform::Text>()) {
            // Reads the stored amount, so the sum shown is the one the tap handed over unless
            // another check has replaced it.
            paid->setText(cashText(hwMnCashForAdv));
        }
        cashHwMnOKTextObj->setActive(true);
    }
    if (animationCashAdOk) {
        animationCashAdOk();
    }
}

} // namespace screens
