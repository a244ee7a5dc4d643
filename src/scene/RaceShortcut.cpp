#include "scene/RaceShortcut.hpp"

#include "platform/core/Object.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/GameMngr.hpp"

namespace scene {

RaceShortcut::RaceShortcut(race::GameMngr& gameMngr, playerdata::PlayerData& playerData,
                           platform::Object& mainMenu, int track, int level)
    : gameMngr_(&gameMngr), playerData_(&playerData), mainMenu_(&mainMenu), track_(track),
      level_(level)
{
}

void RaceShortcut::start()
{
    mainMenu_->setActive(false);
    playerData_->setActualTrack(track_);
    playerData_->getMaxLvl();
    playerData_->setActualLvl(level_);
    playerData_->getLapRecord();
    gameMngr_->loadLvl(track_, level_);
    gameMngr_->raceInterfaceStart();
}

} // namespace scene
