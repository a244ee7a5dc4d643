#include "scenery/AudioMotorManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <cassert>

namespace scenery {

namespace {

/// Highest stroke pitch; also the pitch at which a stroke plays at full volume.
constexpr float maxPitch = 7.5f;
/// Stroke pitch of an engine that has just changed direction (idle).
constexpr float minPitch = 2.0f;
/// Slow motion lowers pitch and volume with the time scale, but not below this share.
constexpr float minTimeScaleFactor = 0.15f;
/// Chance per waiting frame that the engine catches.
constexpr float startChance = 0.0175f;
/// Revs of an idling engine: below anything a rider on the road can have.
constexpr float idleHwMn = -0.3f;

} // namespace

void AudioMotorManager::attached()
{
    random_ = platform::EffectRandom(scene().random());
}

void AudioMotorManager::start()
{
    soundsMotorLenght = static_cast<int>(soundsMotor.size());
    valvesMotorLenght = static_cast<int>(valvesMotor.size());
    assert(valvesMotorLenght <= static_cast<int>(randomIntArr.size()));
    if (soundsMotorLenght == 0) {
        return;
    }
    for (int& nr : randomIntArr) {
        nr = static_cast<int>(random_.range(0.0f, static_cast<float>(soundsMotorLenght) - 0.001f));
    }
    for (int i = 0; i < valvesMotorLenght; ++i) {
        platform::AudioSource* valve = valvesMotor[static_cast<std::size_t>(i)];
        valve->setClip(
            soundsMotor[static_cast<std::size_t>(randomIntArr[static_cast<std::size_t>(i)])]);
        valve->setVolume(defaultVolume);
        valve->setMinDistance(0.5f);
        valve->setMaxDistance(1.5f);
        // Partly positional: the rider is placed on the track, yet every engine stays audible.
        valve->setSpatialBlend(0.4f);
    }
}

bool AudioMotorManager::checkAudioMotor(float _hwMn, float _motorEnginePower)
{
    const platform::Time& time = scene().time();
    timeOneTickTmp =
        std::max(0.001f, timeOneTick - 0.25f * _hwMn - 0.05f * (_motorEnginePower - 2.0f));
    timeTmp = time.time;
    if (time.time - timeTmpDelta <= timeOneTickTmp || valvesMotor.empty()) {
        return false;
    }
    platform::AudioSource* valve = valvesMotor[static_cast<std::size_t>(actualValveNr)];
    const float pitch = std::min(maxPitch, std::max(minPitch, maxPitch * _hwMn + 1.0f)) *
                        std::max(minTimeScaleFactor, time.timeScale);
    // Pitch and volume go on before the stroke starts, so no stroke begins at the last one's.
    valve->setPitch(pitch);
    valve->setVolume(pitch / maxPitch * (endRaceFL ? 0.2f : 1.0f));
    valve->play();
    timeTmpDelta = timeTmp;
    actualValveNr = (actualValveNr + 1) % static_cast<int>(valvesMotor.size());
    return true;
}

void AudioMotorManager::audioMotorBeforeStartRace(float _motorEnginePower)
{
    if (random_.value() < startChance) {
        startEngineSoundFL = true;
    }
    if (startEngineSoundFL) {
        checkAudioMotor(idleHwMn, _motorEnginePower);
    }
}

void AudioMotorManager::setEndRaceAudioVolume()
{
    endRaceFL = true;
}

} // namespace scenery
