/*
 * Translates a rider's state into settings of one particle system: rate, size, colour, mask and
 * sprite. Each setter writes straight to the emitter, except the look's name, which is stored and
 * applied by start().
 */
#include "scenery/ParticleBananaDustManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/particles/ParticleSystem.hpp"

#include <cassert>

namespace scenery {

// The default argument leaves all four sprites null; the pointers are only stored here and reach
// the renderer through setDustMaterial().
ParticleBananaDustManager::ParticleBananaDustManager(Materials materials) : dustMaterial(materials)
{
}

// Finds the system on the first call and caches it, so a setter may be called before start(). The
// dust object must have a ParticleSystem.
platform::ParticleSystem& ParticleBananaDustManager::emitter()
{
    if (particleSystem == nullptr) {
        particleSystem = object().get<platform::ParticleSystem>();
        assert(particleSystem != nullptr && "the dust object carries its particle system");
    }
    return *particleSystem;
}

void ParticleBananaDustManager::start()
{
    emitter();
    // The stored name is read once here, so a name set after this call doesn't change the look.
    setDustMaterial(dustMaterialName);
}

void ParticleBananaDustManager::setDustRate(float _hwMn)
{
    emitter().emission().rateOverDistance = _hwMn;
}

void ParticleBananaDustManager::setDustSize(float _sizeFactor)
{
    // The two values are the low and high end of the size range: a factor of 2 gives 1.15 to 3.5.
    emitter().main().startSize = {0.575f * _sizeFactor, 1.75f * _sizeFactor};
}

void ParticleBananaDustManager::setDustStartColor(float _r, float _g, float _b, float _a)
{
    emitter().main().startColor = {_r, _g, _b, _a};
}

void ParticleBananaDustManager::startColorDust(int _nrTypeBanana)
{
    switch (_nrTypeBanana) {
    case 1:
        setDustStartColor(0.0f, 1.0f, 0.0f, 1.0f);
        break;
    case 2:
        setDustStartColor(1.0f, 0.0f, 0.0f, 1.0f);
        break;
    case 3:
        setDustStartColor(0.5660378f, 0.5622642f, 0.0f, 1.0f);
        break;
    case 4:
        setDustStartColor(0.365f, 0.793f, 0.773f, 1.0f);
        break;
    case 5:
        setDustStartColor(0.6875f, 0.296875f, 0.0f, 1.0f);
        break;
    case 6:
        setDustStartColor(0.91796875f, 0.0f, 1.0f, 1.0f);
        break;
    case 7:
        setDustStartColor(0.25f, 0.25f, 0.25f, 1.0f);
        break;
    default:
        // The default writes a colour too, so going from a known type to an unknown one doesn't
        // keep the old tint.
        setDustStartColor(1.0f, 1.0f, 0.0f, 1.0f);
        break;
    }
}

void ParticleBananaDustManager::stopParticle()
{
    emitter().stop();
}

bool ParticleBananaDustManager::checkParticleIsStopped()
{
    return emitter().isStopped();
}

void ParticleBananaDustManager::setMask(bool _FL)
{
    emitter().renderer().maskInteraction =
        _FL ? platform::MaskInteraction::VisibleOutsideMask : platform::MaskInteraction::None;
}

void ParticleBananaDustManager::setDustMaterial(const std::string& _name)
{
    // Entry i names dustMaterial[i], so both arrays must keep the same order and length. A name
    // that matches is applied even if its sprite is null.
    static constexpr const char* names[] = {"smoke01", "smoke02", "smoke03", "smoke04"};
    for (std::size_t i = 0; i < dustMaterial.size(); ++i) {
        if (_name == names[i]) {
            emitter().renderer().material = dustMaterial[i];
            return;
        }
    }
    platform::Log::line("set dust material particle problem...");
}

} // namespace scenery
