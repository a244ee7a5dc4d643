/*
 * Starts a chosen race or time trial without the menus. It hides the main menu, decides from the
 * stored progress whether the race counts or is only practice, then loads it and starts the race
 * interface.
 */
#include "scene/RaceShortcut.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "playerdata/PlayerData.hpp"
#include "playerdata/ShopCatalogue.hpp"
#include "race/GameMngr.hpp"

namespace scene {

RaceShortcut::RaceShortcut(race::GameMngr& gameMngr, playerdata::PlayerData& playerData,
                           platform::Object& mainMenu, int track, int level, bool timeTrial)
    : gameMngr_(&gameMngr), playerData_(&playerData), mainMenu_(&mainMenu), track_(track),
      level_(level), timeTrial_(timeTrial)
{
}

void RaceShortcut::start()
{
    mainMenu_->setActive(false);
    // Kept so that a practice race can put the selection back. The wanted track is selected before
    // getMaxLvl is read, as that call takes no track of its own.
    const std::int32_t selectedTrack = playerData_->getActualTrack();
    playerData_->setActualTrack(track_);
    const std::int32_t unlocked = playerData_->getMaxLvl();
    const playerdata::CatalogueItem* item = playerdata::trackItem(track_);
    const bool bought =
        track_ == 0 || (item != nullptr && playerData_->getStoredInt(item->stateKey()) > 0);
    // Track 0 needs no purchase. With level 3 unlocked, level 4 is practice even on a bought
    // track.
    const bool practice = level_ > unlocked || !bought;
    if (practice) {
        // Nothing of the player's progress moves: the selection stays where it was.
        playerData_->setActualTrack(selectedTrack);
        platform::Log::line("race: practice race on track " + std::to_string(track_) + " level " +
                            std::to_string(level_) +
                            (bought ? " (not unlocked yet)" : " (track not bought)"));
    } else {
        playerData_->setActualLvl(level_);
        playerData_->getLapRecord();
    }
    if (timeTrial_) {
        gameMngr_->loadTimeTrial(track_, level_);
    } else {
        gameMngr_->loadLvl(track_, level_);
        gameMngr_->setPracticeRace(practice);
    }
    gameMngr_->raceInterfaceStart();
}

} // namespace scene
