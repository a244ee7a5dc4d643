#include "scenery/MusicManager.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Scene.hpp"

namespace scenery {

namespace {

bool ask(const std::function<bool()>& question)
{
    return question && question();
}

} // namespace

bool MusicManager::heard() const
{
    return (!soundsAll || soundsAll()) && (!musicOn || musicOn()) && !ask(videoPlaying);
}

std::filesystem::path MusicManager::songFor(int track) const
{
    static const char* const loops[] = {"beach.ogg", "log.ogg", "cave.ogg"};
    if (track < 0) {
        return musicDir / "menu.ogg";
    }
    return musicDir / loops[track % 3];
}

bool MusicManager::playSting(Sting sting)
{
    platform::AudioDevice* audio = scene().context().audio;
    if (audio == nullptr || !heard()) {
        return false;
    }
    static const char* const files[] = {"sting-win.ogg", "sting-loss.ogg", "sting-award.ogg"};
    audio->playSting(musicDir / files[static_cast<int>(sting)], stingGain);
    // Duck at once: the sting starts over the loop, not after the ramp.
    audio->setMusicGain(audio->musicGain() * stingDuckFactor, 0.1f);
    return true;
}

void MusicManager::frame()
{
    platform::AudioDevice* audio = scene().context().audio;
    if (audio == nullptr) {
        return;
    }
    if (!heard()) {
        // Off means off at once, and nothing decoded while it stays off.
        audio->setMusicGain(0.0f, 0.0f);
        audio->stopMusic(0.0f);
        return;
    }
    const int track = raceTrack ? raceTrack() : -1;
    audio->playMusic(songFor(track), crossfadeSeconds);
    float gain = track < 0 ? menuGain : raceGain;
    if (ask(ducked)) {
        gain *= duckFactor;
    }
    if (audio->stingPlaying()) {
        gain *= stingDuckFactor;
    }
    if (ask(paused)) {
        gain *= pauseFactor;
    }
    audio->setMusicGain(gain, 0.3f);
}

} // namespace scenery
