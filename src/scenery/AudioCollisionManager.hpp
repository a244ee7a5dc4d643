#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/EffectRandom.hpp"

#include <memory>
#include <vector>

namespace platform {
class AudioClip;
class AudioSource;
} // namespace platform

namespace scenery {

/// A rider's crash sounds: one of a few clips, chosen at random, as loud as the hit was hard.
/// Lives on the rider's collision sound object; the rider calls it on every physics contact.
/// A name kept from the original design: docs/names.md says what it is.
class AudioCollisionManager : public platform::Component {
  public:
    /// Gives source i clip i, played two octaves down (pitch 0.25).
    void attached() override;
    void start() override;

    /// Plays a crash for a contact whose relative speed is `_impactForce` (world units per
    /// second): silent up to 0.5, full volume from 7.5; at a fifth when `_endRaceFL` (the rider's
    /// race is over).
    void playSoundCollision(float _impactForce, bool _endRaceFL);

    // Scene data, set by the scene builder.
    /// The crash clips; four make every pick count.
    std::vector<std::shared_ptr<const platform::AudioClip>> filesSundCollision;
    /// One source per clip; owned by the scene.
    std::vector<platform::AudioSource*> audioCollision;

    // State.
    /// Number of clips, taken at start.
    int audioHwMn = 0;
    /// The source played last.
    int randomNr = 0;

  private:
    /// The pick of a crash is the sound's own: a crash more or less never changes a race.
    platform::EffectRandom random_;
};

} // namespace scenery
