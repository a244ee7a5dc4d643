/*
 * Fills and toggles the panel with the current level's number, prize and records. Opening it, or
 * an outside call to updateStatisticsInterface, looks up the components if needed, reads the level
 * from the player data and rewrites the texts one by one. Whether the panel is open is not stored
 * here but read from the panel object's active flag. The hint object is switched the opposite way
 * to the panel, so one of the two shows at a time.
 */
#include "screens/StatisticsInterfaceManager.hpp"

#include "engine/core/References.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ProgressDataManager.hpp"
#include "race/MiddleBellManager.hpp"
#include "screens/ObjectLinks.hpp"

#include <string>

namespace screens {

namespace {

/// A stored record at or above this was never set.
constexpr float noRecord = 9999.0f;

// A text that was not found is skipped, so the remaining rows are still filled.
void write(platform::Text* text, const std::string& value)
{
    if (text != nullptr) {
        text->setText(value);
    }
}

} // namespace

void StatisticsInterfaceManager::start()
{
    // The texts are filled before the panel is closed, so start leaves the screen closed with its
    // hint showing.
    fetch();
    updateStatisticsInterface();
    setStatiscicsInterfaceOff();
}

void StatisticsInterfaceManager::fetch()
{
    // The first text stands for the whole group: once it is found, none of these is looked up
    // again, and while it is null each call retries them all. The two data managers below are
    // cached separately, each retried until found.
    if (textNrLvl == nullptr) {
        textNrLvl = componentOf<platform::Text>(textNrLvlObj);
        textPrize = componentOf<platform::Text>(textPrizeObj);
        lapRecEverText = componentOf<platform::Text>(lapRecEverTextObj);
        lapRecThisLvlText = componentOf<platform::Text>(lapRecThisLvlObj);
        raceRecThisLvlText = componentOf<platform::Text>(raceRecThisLvlObj);
        raceRecNrOppText = componentOf<platform::Text>(raceRecNrOppObj);
        raceRecNrOppTitleText = componentOf<platform::Text>(raceRecNrOppTitleObj);
        textWonAfterCountLvlInfo = componentOf<platform::Text>(textWonAfterCountLvlInfoObj);
        textWonAfterCountLvlInfoShadow =
            componentOf<platform::Text>(textWonAfterCountLvlInfoShadowObj);
    }
    if (progressDataMgr == nullptr) {
        progressDataMgr = componentOf<playerdata::ProgressDataManager>(progressDataObj);
    }
    if (playerDataMgr == nullptr) {
        playerDataMgr = componentOf<playerdata::PlayerData>(playerDataObj);
    }
}

void StatisticsInterfaceManager::clickStatisticsOnOffButton()
{
    if (isOpen()) {
        setStatiscicsInterfaceOff();
        return;
    }
    // The texts are rewritten on every opening, so records and options changed while the panel was
    // closed show up.
    setStatiscicsInterfaceOn();
    updateStatisticsInterface();
}

bool StatisticsInterfaceManager::isOpen() const
{
    return isActive(statisticsPanelObj);
}

void StatisticsInterfaceManager::setStatiscicsInterfaceOff()
{
    setActive(statisticsPanelObj, false);
    setActive(tapForLvlInfoObj, true);
}

void StatisticsInterfaceManager::setStatiscicsInterfaceOn()
{
    setActive(statisticsPanelObj, true);
    setActive(tapForLvlInfoObj, false);
}

void StatisticsInterfaceManager::updateStatisticsInterface()
{
    // Looked up here as well as in start, so an update that comes before start still finds its
    // components.
    fetch();
    // The record, title and race-count helpers below use playerDataMgr without checking it, so
    // this return is their guard; call them only after it.
    if (playerDataMgr == nullptr) {
        return;
    }
    const std::int32_t lvl = playerDataMgr->getActualLvl();
    updateTextNrLvl(lvl);
    updateTextPrice(lvl);
    updateTimeTextRecord();
    updateRaceRecNrOppTitleText();
    updateTextWonAfterCountLvlInfo(lvl);
}

void StatisticsInterfaceManager::updateTextNrLvl(std::int32_t _hwMn)
{
    write(textNrLvl, std::to_string(_hwMn));
}

void StatisticsInterfaceManager::updateTextPrice(std::int32_t _hwMn)
{
    // The progress data has its own check because the guard in updateStatisticsInterface covers
    // only the player data; without it the prize text keeps its old value.
    if (progressDataMgr != nullptr) {
        write(textPrize, std::to_string(progressDataMgr->moneyForWinLvl(_hwMn)) + "$");
    }
}

void StatisticsInterfaceManager::updateTimeTextRecord()
{
    // An unset record becomes zero instead of a huge time: 9999 is shown as 0, while 83.5 passes
    // through unchanged.
    const auto shown = [](float record) { return record < noRecord ? record : 0.0f; };
    setTextTime(lapRecEverText, shown(playerDataMgr->getLapRecord()));
    setTextTime(lapRecThisLvlText, shown(playerDataMgr->getActualLvlLapRecord()));
    setTextTime(raceRecThisLvlText, shown(playerDataMgr->getActualLvlRecord()));
    setTextTime(raceRecNrOppText, shown(playerDataMgr->getNrOppRecord()));
}

void StatisticsInterfaceManager::updateTextWonAfterCountLvlInfo(std::int32_t _actualLvl)
{
    // The line needs both the player's option and the level's own flag; otherwise its object is
    // switched off and the old text stays in it unseen.
    if (playerDataMgr->getOptMoreStats() && playerDataMgr->getLvlRaceCountFL(_actualLvl)) {
        setActive(textWonAfterCountLvlInfoObj, true);
        const std::string line =
            "won after " + std::to_string(playerDataMgr->getLvlRaceCount(_actualLvl)) + "th race";
        write(textWonAfterCountLvlInfo, line);
        // The shadow is a second text, so it must get the same string or the two would differ.
        write(textWonAfterCountLvlInfoShadow, line);
        return;
    }
    setActive(textWonAfterCountLvlInfoObj, false);
}

void StatisticsInterfaceManager::setTextTime(platform::Text* _textTime, float _time)
{
    const race::MiddleBellManager::TimeTexts parts = race::MiddleBellManager::formatTime(_time);
    write(_textTime, parts[0] + ":" + parts[1] + ":" + parts[2]);
}

void StatisticsInterfaceManager::updateRaceRecNrOppTitleText()
{
    const std::int32_t lvl = playerDataMgr->getActualLvl();
    // The foe count repeats in blocks of ten levels, with the last of each block counting as ten,
    // not zero: level 7 gives 7, level 10 gives 10, level 23 gives 3 and level 40 gives 10.
    const std::int32_t opponents = lvl % 10 == 0 ? 10 : lvl % 10;
    write(raceRecNrOppTitleText, "best race " + std::to_string(opponents) + " foe");
}

void StatisticsInterfaceManager::references(platform::References& refs) const
{
    refs.required("statisticsPanelObj", statisticsPanelObj);
    refs.required("textNrLvlObj", textNrLvlObj);
    refs.required("textPrizeObj", textPrizeObj);
    refs.required("lapRecEverTextObj", lapRecEverTextObj);
    refs.required("lapRecThisLvlObj", lapRecThisLvlObj);
    refs.required("raceRecThisLvlObj", raceRecThisLvlObj);
    refs.required("raceRecNrOppObj", raceRecNrOppObj);
    refs.required("raceRecNrOppTitleObj", raceRecNrOppTitleObj);
    refs.required("textWonAfterCountLvlInfoObj", textWonAfterCountLvlInfoObj);
    refs.required("textWonAfterCountLvlInfoShadowObj", textWonAfterCountLvlInfoShadowObj);
    refs.required("tapForLvlInfoObj", tapForLvlInfoObj);
    refs.required("progressDataObj", progressDataObj);
    refs.required("playerDataObj", playerDataObj);
}

} // namespace screens
