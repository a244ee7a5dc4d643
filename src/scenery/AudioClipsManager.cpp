#include "scenery/AudioClipsManager.hpp"

#include "platform/audio/AudioSource.hpp"

namespace scenery {

AudioClipsManager::AudioClipsManager()
{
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
    if (upgrade01 != nullptr) {
        upgrade01->play();
    }
}

} // namespace scenery
