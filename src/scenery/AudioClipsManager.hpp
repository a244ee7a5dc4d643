#pragma once

#include "engine/core/Component.hpp"

namespace platform {
class AudioSource;
}

namespace scenery {

/// Two interface sounds: a button click and the purchase jingle of an upgrade. Both operations
/// can also be called by name from controls and clips.
/// A name kept from the original design: docs/names.md says what it is.
class AudioClipsManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    AudioClipsManager();

    /// Plays `click01`.
    void playClick01();
    /// Plays `upgrade01`: an upgrade was bought.
    void playUpgrade01();

    // Scene references, wired by the scene builder; either may be missing.
    platform::AudioSource* click01 = nullptr;
    platform::AudioSource* upgrade01 = nullptr;
};

} // namespace scenery
