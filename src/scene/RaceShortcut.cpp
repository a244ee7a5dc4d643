#include "scene/RaceShortcut.hpp"

#include "platform/core/Object.hpp"
#include "race/GameMngr.hpp"

namespace scene {

RaceShortcut::RaceShortcut(race::GameMngr& gameMngr, platform::Object& mainMenu, int track,
                           int level)
    : gameMngr_(&gameMngr), mainMenu_(&mainMenu), track_(track), level_(level)
{
}

void RaceShortcut::start()
{
    mainMenu_->setActive(false);
    gameMngr_->loadLvl(track_, level_);
    gameMngr_->raceInterfaceStart();
}

} // namespace scene
