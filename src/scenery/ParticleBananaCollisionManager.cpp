/*
 * Turns a contact into a single spark burst by moving the object to the impact and rewriting its
 * particle system's settings before playing it. Colour and mask settings are written separately
 * and stay in force for later bursts.
 */
#include "scenery/ParticleBananaCollisionManager.hpp"

#include "engine/core/Contact.hpp"
#include "engine/core/Object.hpp"
#include "engine/particles/ParticleSystem.hpp"

#include <cassert>
#include <cstdint>

namespace scenery {

// Looks the system up on first use and keeps the pointer, so the setters also work before start()
// has run. The object must carry a ParticleSystem.
platform::ParticleSystem& ParticleBananaCollisionManager::emitter()
{
    if (particleSystem == nullptr) {
        particleSystem = object().get<platform::ParticleSystem>();
        assert(particleSystem != nullptr && "the spark object carries its particle system");
    }
    return *particleSystem;
}

void ParticleBananaCollisionManager::start()
{
    emitter();
}

void ParticleBananaCollisionManager::setParticleColor(int _bananaType)
{
    switch (_bananaType) {
    case 1:
        setColor(0.0f, 255.0f, 10.0f);
        break;
    case 2:
        setColor(255.0f, 0.0f, 10.0f);
        break;
    case 3:
        setColor(255.0f, 225.0f, 0.0f);
        break;
    case 4:
        setColor(93.0f, 203.0f, 198.0f);
        break;
    case 5:
        setColor(176.0f, 76.0f, 0.0f);
        break;
    case 6:
        setColor(235.0f, 0.0f, 255.0f);
        break;
    case 7:
        setColor(255.0f, 255.0f, 255.0f);
        break;
    default:
        break;
    }
}

void ParticleBananaCollisionManager::setColor(float _r, float _g, float _b)
{
    // The scale is 1/256, so a channel of 255 becomes about 0.996, not quite 1.
    constexpr float scale = 0.00390625f;
    emitter().main().startColor = {_r * scale, _g * scale, _b * scale, 1.0f};
}

void ParticleBananaCollisionManager::bananaCollision(const platform::Contact& _coll)
{
    platform::ParticleSystem& sparks = emitter();
    const float m = _coll.relativeVelocity.length();
    // Leaving while a burst plays keeps a new contact from moving the object or changing the
    // duration under it.
    if (m <= 2.25f || sparks.isPlaying()) {
        return;
    }
    // A contact without points falls back to the object's current position.
    const platform::Vec2 at = _coll.pointCount > 0 ? _coll.points[0] : object().position().xy();
    object().setPosition({at.x, at.y, 0.0f});
    // An impact of 5 gives speed 15, a duration of 2 s and 5 particles. The count drops the
    // fraction, and the 2.25 threshold means it is at least 2.
    sparks.main().startSpeed = platform::FloatRange::constant(m * 3.0f);
    sparks.main().duration = m / 2.5f;
    auto& bursts = sparks.emission().bursts;
    // The first burst entry is reused, so repeated hits don't pile up bursts in the list.
    if (bursts.empty()) {
        bursts.push_back({});
    }
    bursts[0].time = 0.0f;
    bursts[0].count = static_cast<std::int16_t>(static_cast<int>(m));
    sparks.play();
}

void ParticleBananaCollisionManager::setMask(bool _FL)
{
    emitter().renderer().maskInteraction =
        _FL ? platform::MaskInteraction::VisibleOutsideMask : platform::MaskInteraction::None;
}

} // namespace scenery
