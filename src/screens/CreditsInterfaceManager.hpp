#pragma once

#include "engine/core/Component.hpp"

#include <cstdint>

namespace platform {
class Animator;
class Object;
} // namespace platform

namespace screens {

/// The credits screen, reached from the main menu, with a hidden tap counter: seven taps on
/// the counted control in one visit switch on a hidden object (a button of the options'
/// "other" page). The count starts again at every opening.
///
/// Animator parameters: "showFL" (ends in `animatorShowEnd`) and "hideFL" (ends in
/// `animatorHideEnd`). Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class CreditsInterfaceManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    CreditsInterfaceManager();

    /// Opens the credits with the tap count at 0.
    void animatorShowStart();
    void animatorShowEnd();
    /// The back button: the credits leave and the main menu shows again.
    void animatorHideStart();
    void animatorHideEnd();
    /// The counted control: the seventh tap of a visit switches `btnOnOtherOptionObj` on.
    void btnOnOtherOptionClick();

    // Scene references, wired by the scene builder.
    platform::Animator* animator = nullptr;
    platform::Object* topGroundObj = nullptr;
    platform::Object* MainMenuObj = nullptr;
    /// What the tap counter reveals: the options' upgrade reset.
    platform::Object* btnOnOtherOptionObj = nullptr;

  private:
    std::int32_t btnOnOtherOptionCountClick = 0;
};

} // namespace screens
