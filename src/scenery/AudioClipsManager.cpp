/*
 * Plays two interface sounds on audio sources wired from the scene, called directly or by the
 * names the constructor registers.
 */
#include "scenery/AudioClipsManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/References.hpp"

namespace scenery {

AudioClipsManager::AudioClipsManager()
{
    // The callback holds a bare this, so it must not run after the component is destroyed.
    expose("playClick01", [this] { playClick01(); });
    expose("playUpgrade01", [this] { playUpgrade01(); });
}

void AudioClipsManager::playClick01()
{
    if (click01 != nullptr) {
        click01->play();
    }
}

void AudioClipsManager::playUpgrade01()
{
    // An unwired source makes the call do nothing.
    if (upgrade01 != nullptr) {
        upgrade01->play();
    }
}

void AudioClipsManager::references(platform::References& refs) const
{
    refs.required("click01", click01);
    refs.required("upgrade01", upgrade01);
}

} // namespace scenery
