#pragma once

#include "engine/core/Component.hpp"

namespace platform {
class Animator;
}

namespace screens {

/// The level screen's play button's own leaving animation: the button spins away while the
/// screen hides, and the screen's show clip brings it back. Animator parameter "hideFL", whose
/// clip ends in `animatorEndHideBtn`. Main thread only.
/// A name kept from the original design: docs/names.md says what it is.
class PlayBtnManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    PlayBtnManager();

    /// Switches the play button on and starts its leaving clip.
    void animatorStartHideBtn();
    /// End of the clip: the play button goes off.
    void animatorEndHideBtn();

    /// The play button's animator; wired by the scene builder.
    platform::Animator* animator = nullptr;
};

} // namespace screens
