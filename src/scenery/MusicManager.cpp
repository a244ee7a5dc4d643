#include "scenery/MusicManager.hpp"

#include "engine/audio/AudioDevice.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <cmath>

namespace scenery {

namespace {

bool ask(const std::function<bool()>& question)
{
    return question && question();
}

} // namespace

float MusicManager::raceGainFor(int riders)
{
    // Measured through OpenAL's wave writer (docs/sound.md): the music at a gain of 0.12 gives a
    // race bed of -34.6 LUFS alone, and each rider's engine adds about 1.2 times as much power.
    // The bed wanted, -22 LUFS, is 18 times the music's power at 0.12: the music makes up what
    // the field's engines leave of it, and never falls under 0.12.
    constexpr float measuredGain = 0.12f;
    constexpr float bedPower = 18.0f;
    constexpr float enginePower = 1.2f;
    const float musicPower =
        std::max(1.0f, bedPower - enginePower * static_cast<float>(std::max(0, riders)));
    return measuredGain * std::sqrt(musicPower);
}

float MusicManager::stingGainFor(Sting sting)
{
    // The files' integrated loudness (ffmpeg's ebur128): win -12.6, loss -7.6, award -13.5 LUFS.
    switch (sting) {
    case Sting::Win:
        return 0.39f;
    case Sting::Loss:
        return 0.21f;
    case Sting::Award:
        return 0.35f;
    }
    return 0.0f;
}

bool MusicManager::heard() const
{
    // An unset sound or music option counts as on, while an unset video question counts as no
    // video.
    return (!soundsAll || soundsAll()) && (!musicOn || musicOn()) && !ask(videoPlaying);
}

std::filesystem::path MusicManager::songFor(int track) const
{
    static const char* const loops[] = {"beach.ogg", "log.ogg", "cave.ogg"};
    // Has to come before the modulo, since -1 % 3 is -1 and would index outside the array. Higher
    // tracks wrap: 3 gets the beach loop again.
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
    audio->playSting(musicDir / files[static_cast<int>(sting)], stingGainFor(sting));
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
    audio->setEffectsGain(audio->stingPlaying() ? effectsUnderSting : 1.0f);
    if (!heard()) {
        // Off means off at once, and nothing decoded while it stays off.
        audio->setMusicGain(0.0f, 0.0f);
        audio->stopMusic(0.0f);
        return;
    }
    const int track = raceTrack ? raceTrack() : -1;
    audio->playMusic(songFor(track), crossfadeSeconds);
    float gain = track < 0 ? menuGain : raceGainFor(raceRiders ? raceRiders() : 0);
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
