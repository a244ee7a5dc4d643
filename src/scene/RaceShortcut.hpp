#pragma once

#include "platform/core/Component.hpp"

namespace race {
class GameMngr;
}

namespace scene {

/// `--race TRACK LEVEL`: skips the menus and loads that race at launch, as the level screen's
/// play button would. Starts after every other component, so the main menu it hides has
/// already shown itself and the store has loaded.
class RaceShortcut : public platform::Component {
public:
    RaceShortcut(race::GameMngr& gameMngr, platform::Object& mainMenu, int track, int level);

    void start() override;
    int startOrder() const override { return 1000; }

private:
    race::GameMngr* gameMngr_;
    platform::Object* mainMenu_;
    int track_;
    int level_;
};

} // namespace scene
