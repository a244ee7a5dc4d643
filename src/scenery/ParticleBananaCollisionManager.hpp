#pragma once

#include "engine/core/Component.hpp"

namespace platform {
class ParticleSystem;
struct Contact;
} // namespace platform

namespace scenery {

/// The spray of sparks where a rider hits something: one burst per hard contact, sized by the
/// impact, in the colour of the rider's banana type. Lives on the rider's spark object next to
/// its ParticleSystem.
/// A name kept from the original design: docs/names.md says what it is.
class ParticleBananaCollisionManager : public platform::Component {
  public:
    /// Takes the emitter of its own object.
    void start() override;

    /// Spark colour of the banana type; type 0 and unknown types keep the template's colour.
    void setParticleColor(int _bananaType);
    /// Plays a burst at the contact's first point when the impact is above 2.25 world units/s
    /// and no burst is still playing.
    void bananaCollision(const platform::Contact& _coll);
    /// True: the sparks hide under sprite masks; false: they ignore them.
    void setMask(bool _FL);

  private:
    platform::ParticleSystem& emitter();
    /// Start colour from 0..255 channels, scaled by 1/256.
    void setColor(float _r, float _g, float _b);

    platform::ParticleSystem* particleSystem = nullptr;
};

} // namespace scenery
