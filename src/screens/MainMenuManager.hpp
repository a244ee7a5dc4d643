#pragma once

#include "engine/core/Component.hpp"

namespace platform {
class Animator;
class Object;
} // namespace platform

namespace playerdata {
class PlayerData;
}

namespace screens {

/// The main menu, the first screen: its start button leads to the level screen, its credits
/// button to the credits (both leave through the same clip), and it can quit the game. When it
/// starts it applies the stored all-sound option to the global volume and shows itself.
///
/// Animator parameters: "menuShowFL" (show clip, ends in `animatorEndShowMenu`) and
/// "startBtnFL" (leaving clip, ends in `animatorEndStartBtn`). Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class MainMenuManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    MainMenuManager();

    /// Applies the all-sound option and shows the menu.
    void start() override;

    /// Logs the stored all-sound option and sets the global volume to 1 or 0 from it.
    void checkSoundsAll();
    /// Shows the menu (at launch, from the level screen's back button, when the credits close).
    void animatorStartShowMenu();
    void animatorEndShowMenu();
    /// The start button: the menu leaves and the level screen follows; the race screen is put
    /// away.
    void animatorStartStartBtn();
    /// The credits button: the menu leaves through the start clip and the credits follow.
    void creditsBtn();
    /// End of the leaving clip: the menu goes off and the credits or the level screen open.
    void animatorEndStartBtn();
    /// The quit button.
    void appQuit();
    /// The options button: the options open over the menu.
    void optionsBtn();

    // Scene references, wired by the scene builder.
    platform::Animator* animator = nullptr;
    platform::Object* raceInterfaceObj = nullptr;
    platform::Object* lvlNrInterfaceObj = nullptr;
    platform::Object* topgroundObj = nullptr;
    platform::Object* playerDataObj = nullptr;
    platform::Object* creditsInterfaceObj = nullptr;
    platform::Object* optionsInterfaceObj = nullptr;

  private:
    /// The running leaving clip leads to the credits.
    bool creditsBtnFL = false;
};

} // namespace screens
