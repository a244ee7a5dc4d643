#pragma once

#include "engine/core/Component.hpp"
#include "race/RaceScreens.hpp"

#include <cstdint>
#include <string>

namespace platform {
class Object;
}

namespace screens {

/// The tutorial over the first level-1 race of a run: a second after the race is loaded the game
/// freezes and page 1 shows two lines chosen by the track; its button turns to page 2 (the
/// controls), whose button closes the tutorial and lets time run again. Shown at most once per
/// run of the game, whatever the track; the flag is not stored. Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class TutorialInterfaceManager : public platform::Component, public race::TutorialScreen {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Called by the race manager when it loads level 1; `_nrTrack` counts from 0. Only the
    /// first call of a run shows anything.
    void tutorialSetOn(std::int32_t _nrTrack) override;
    /// Armed or shown: the tutorial's object is on from `tutorialSetOn` to `tutorialSetOff`
    /// (or until the pause screen drops it).
    bool tutorialPending() const override;
    /// The timed part of `tutorialSetOn`: after 1 s of game time, freeze the game and show
    /// page 1.
    void delayShowTotorial(std::int32_t _nrTrack);
    /// Writes the two lines of page 1 for the track.
    void setTextTutorial(std::int32_t _nrTrack);
    void setTxtOn1Page(const std::string& _txtLine1, const std::string& _txtLine2);
    /// Page 1's button: page 2 follows.
    void tutorialChangePage1toPage2();
    /// Page 2's button: the tutorial closes and time runs again.
    void tutorialSetOff();

    // Scene references, wired by the scene builder.
    platform::Object* backgroundObj = nullptr;
    platform::Object* page1Obj = nullptr;
    platform::Object* page2Obj = nullptr;
    platform::Object* txtPage1Line1Obj = nullptr;
    platform::Object* txtPage1Line2Obj = nullptr;

  private:
    /// The tutorial is still to be shown in this run of the game.
    bool showTutorialFL = true;
};

} // namespace screens
