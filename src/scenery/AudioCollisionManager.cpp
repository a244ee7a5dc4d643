#include "scenery/AudioCollisionManager.hpp"

#include "engine/core/Scene.hpp"

#include "engine/audio/AudioSource.hpp"

#include <algorithm>
#include <cassert>

namespace scenery {

namespace {

/// Contacts at or below this relative speed are scrapes, not crashes: silent.
constexpr float silentImpact = 0.5f;
/// Relative speed of a hit at full volume.
constexpr float fullImpact = 7.5f;

} // namespace

void AudioCollisionManager::attached()
{
    random_ = platform::EffectRandom(scene().random());
}

void AudioCollisionManager::start()
{
    audioHwMn = static_cast<int>(filesSundCollision.size());
    assert(audioCollision.size() >= filesSundCollision.size());
    for (std::size_t i = 0; i < filesSundCollision.size(); ++i) {
        audioCollision[i]->setClip(filesSundCollision[i]);
        audioCollision[i]->setPitch(0.25f);
    }
}

void AudioCollisionManager::playSoundCollision(float _impactForce, bool _endRaceFL)
{
    if (_impactForce <= silentImpact || audioHwMn == 0) {
        return;
    }
    // A random value of exactly 1 would point one past the last clip.
    randomNr =
        std::min(static_cast<int>(random_.value() * static_cast<float>(audioHwMn)), audioHwMn - 1);
    platform::AudioSource* source = audioCollision[static_cast<std::size_t>(randomNr)];
    source->setVolume(std::min(1.0f, _impactForce / fullImpact) * (_endRaceFL ? 0.2f : 1.0f));
    source->play();
}

} // namespace scenery
