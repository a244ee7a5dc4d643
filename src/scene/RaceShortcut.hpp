#pragma once

#include "engine/core/Component.hpp"

namespace playerdata {
class PlayerData;
}

namespace race {
class GameMngr;
}

namespace scene {

/// `--race TRACK LEVEL`: skips the menus and loads that race at launch, as the level screen's
/// play button would: the track and level become the selected ones, so the prize, the unlock
/// and the records of the finish go to that level. Starts after every other component, so
/// the main menu it hides has already shown itself and the store has loaded.
class RaceShortcut : public platform::Component {
  public:
    RaceShortcut(race::GameMngr& gameMngr, playerdata::PlayerData& playerData,
                 platform::Object& mainMenu, int track, int level, bool timeTrial = false);

    void start() override;
    int startOrder() const override { return 1000; }

  private:
    race::GameMngr* gameMngr_;
    playerdata::PlayerData* playerData_;
    platform::Object* mainMenu_;
    int track_;
    int level_;
    bool timeTrial_;
};

} // namespace scene
