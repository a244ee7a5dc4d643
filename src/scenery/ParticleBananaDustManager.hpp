#pragma once

#include "engine/core/Component.hpp"

#include <array>
#include <string>

namespace platform {
class ParticleSystem;
class Sprite;
} // namespace platform

namespace scenery {

/// Drives the dust trail a rider throws up: rate and size follow how long the rider has held
/// its turn, the colour follows its banana type and the look is the dust style the player has
/// active in the shop. Lives on the rider's dust object next to its ParticleSystem.
/// A name kept from the original design: docs/names.md says what it is.
class ParticleBananaDustManager : public platform::Component {
  public:
    /// The four dust looks in the order "smoke01" .. "smoke04"; not owned (sheets own sprites).
    using Materials = std::array<const platform::Sprite*, 4>;

    explicit ParticleBananaDustManager(Materials materials = {});

    /// Takes the emitter of its own object and applies the look named by `dustMaterialName`.
    void start() override;

    /// Emission rate over distance: `_hwMn` particles per world unit travelled.
    void setDustRate(float _hwMn);
    /// New particles start between 0.575 and 1.75 times `_sizeFactor` world units wide.
    void setDustSize(float _sizeFactor);
    /// Start colour of new particles, channels 0..1.
    void setDustStartColor(float _r, float _g, float _b, float _a);
    /// Start colour of the banana type's dust; 0 and unknown types are yellow.
    void startColorDust(int _nrTypeBanana);
    /// Stops emitting; dust already out lives its lifetime.
    void stopParticle();
    bool checkParticleIsStopped();
    /// True: the dust hides under sprite masks (rider under the bridge); false: ignores them.
    void setMask(bool _FL);
    /// The look applied when the component starts ("smoke01" .. "smoke04").
    void setDustMaterialName(const std::string& _string) { dustMaterialName = _string; }
    const std::string& getDustMaterialName() const { return dustMaterialName; }

  private:
    platform::ParticleSystem& emitter();
    /// Applies a look by name; an unknown name is logged and keeps the current look.
    void setDustMaterial(const std::string& _name);

    platform::ParticleSystem* particleSystem = nullptr;
    Materials dustMaterial;
    std::string dustMaterialName = "smoke01";
};

} // namespace scenery
