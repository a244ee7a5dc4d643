#pragma once

#include "engine/core/Component.hpp"

#include <functional>

namespace platform {
class Animator;
class Object;
} // namespace platform

namespace screens {

/// The pause screen over a frozen race: continue, end (back to the level screen) and restart
/// (the same level again). The race screen's pause button stops game time and switches this
/// screen on; end and restart let time run again so their leaving clips can play, and mute the
/// game meanwhile. An abandoned race pays nothing, files no record and counts nothing.
///
/// Animator parameters: "disappearFL" (ends in `animatorEndEndBtn`) and "restartFL" (ends in
/// `animatorEndRestartBtn`). Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class PauseInterfaceManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    PauseInterfaceManager();

    /// Mutes (`_FL`) or unmutes the game, but only while the all-sound option is on: with all
    /// sound off the volume stays at 0.
    void setSoundsMute(bool _FL);
    /// The continue button: the pause closes and the race runs on.
    void continueBtn();
    /// The end button: the race is abandoned and the level screen follows.
    void animatorStartEndBtn();
    void animatorEndEndBtn();
    /// The restart button: the race is abandoned and built again.
    void animatorStartRestartBtn();
    void animatorEndRestartBtn();

    // Scene references, wired by the scene builder.
    platform::Object* lvlNrInterfaceObj = nullptr;
    platform::Object* raceInterfaceObj = nullptr;
    platform::Object* gameMngrObj = nullptr;
    platform::Object* playerDataObj = nullptr;
    platform::Object* topgroundObj = nullptr;
    platform::Animator* animator = nullptr;
    /// The tutorial, whose pending appearance an abandoned race takes with it.
    platform::Object* tutorialInterfaceObj = nullptr;
    /// The big-banana transition, played over the end and the restart as the race is torn down;
    /// may be null.
    platform::Object* transitionBananasObj = nullptr;

  private:
    /// The start of the end and the restart: time runs again for the leaving clip, the game is
    /// muted, the overlay is on, a tutorial still waiting to appear is dropped, a restart asks
    /// for the periodic video (`checkAdvFL`), and the transition plays once no video is up.
    void startLeaving(bool checkAdvFL);
    /// Closes the pause screen and the race screen and tears the race down.
    void leaveRace();
};

} // namespace screens
