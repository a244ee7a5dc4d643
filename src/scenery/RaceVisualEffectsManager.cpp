/*
 * Stages the finish of a race: effects for the first rider home and, if the gap involving the
 * player is small enough, a slow-motion close-up with the time difference. setFirstFL(true) arms
 * it before a race, and playMetaVisualParticleEffect() must then be called for finishers in order
 * of arrival. That call records the first time, waits for a finish that can be compared with it
 * and decides once about the close-up. metaCameraOn() swaps the views and slows the clock, and its
 * sequence undoes both.
 */
#include "scenery/RaceVisualEffectsManager.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/particles/ParticleSystem.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace scenery {

namespace {

// Walks the object and its whole subtree depth first, parents before children. The collected
// pointers are not owned and stay valid only while those objects live.
void collectParticleSystems(platform::Object& object, std::vector<platform::ParticleSystem*>& out)
{
    for (const auto& component : object.components()) {
        if (auto* system = dynamic_cast<platform::ParticleSystem*>(component.get())) {
            out.push_back(system);
        }
    }
    for (const auto& child : object.children()) {
        collectParticleSystems(*child, out);
    }
}

} // namespace

void RaceVisualEffectsManager::start()
{
    // Emptying the lists first keeps a repeated start from entering systems twice.
    metaParticleEffectLeft.clear();
    metaParticleEffectRight.clear();
    if (MetaParticleEffectLeftObj != nullptr) {
        collectParticleSystems(*MetaParticleEffectLeftObj, metaParticleEffectLeft);
    }
    if (MetaParticleEffectRightObj != nullptr) {
        collectParticleSystems(*MetaParticleEffectRightObj, metaParticleEffectRight);
    }
    if (MetaCameraObj != nullptr) {
        metaCamera = MetaCameraObj->get<platform::Camera>();
    }
    if (textTimeDifferenceaObj != nullptr) {
        textTimeDifference = textTimeDifferenceaObj->get<platform::Text>();
    }
}

void RaceVisualEffectsManager::setFirstFL(bool _FL)
{
    // The reset leaves firstFL alone, so the flag is set separately, with true making the next
    // finish count as the first.
    resetMetaEffectValues();
    firstFL = _FL;
}

void RaceVisualEffectsManager::resetMetaEffectValues()
{
    timeFirst = 0.0;
    playerFL = false;
    // True means the close-up is still undecided for this race.
    metaCameraFL = true;
    playerFirstFL = false;
    timeDifference = 99.0;
}

// Returns true only for the first finisher. If a computer rider wins at 41.000 and another
// follows, nothing is decided; when the player arrives at 41.087 the gap is 0.087, measured to the
// winner and not to the rider just ahead. If the player wins, the very next finisher decides.
bool RaceVisualEffectsManager::playMetaVisualParticleEffect(double _timeRace, bool _playerFL)
{
    if (firstFL) {
        firstFL = false;
        timeFirst = _timeRace;
        playerFL = _playerFL;
        if (_playerFL) {
            playerFirstFL = true;
        }
        scene().startSequence(*this, {{0.225f, [this] { playFinishLineEffect(); }}});
        return true;
    }
    if (!metaCameraFL) {
        return false;
    }
    if (!playerFL) {
        // Two computer riders are never compared: only a finish with the player counts.
        playerFL = _playerFL;
        if (!playerFL) {
            return false;
        }
    }
    timeDifference = _timeRace - timeFirst;
    if (timeDifference < static_cast<double>(timeDelta)) {
        metaCameraOn();
    } else {
        // A gap that is too wide also closes the question, so later finishers can't trigger the
        // close-up.
        metaCameraFL = false;
    }
    return false;
}

void RaceVisualEffectsManager::setRaceInterfacePosition(const MetaPlacing& _placeOnTrack)
{
    // The callback moves the objects first, because the clamp that follows works on the camera
    // position it leaves. It is handed the pointers as they are, null included.
    _placeOnTrack(MetaParticleEffectLeftObj, MetaParticleEffectRightObj, MetaCameraObj);
    keepFinishViewOnTrack();
}

void RaceVisualEffectsManager::keepFinishViewOnTrack()
{
    // Fetched from the object instead of metaCamera, so placing also works before start() has
    // filled that field.
    const platform::Camera* camera =
        MetaCameraObj != nullptr ? MetaCameraObj->get<platform::Camera>() : nullptr;
    if (camera == nullptr) {
        return;
    }
    // A line near the picture's edge is framed off-centre rather than beside the void beyond it.
    const platform::ViewportRect vp = camera->viewport();
    const float halfHeight = camera->halfHeight();
    // The width follows from the aspect of the camera's share of the screen: a half height of 5 on
    // a full 1920 by 1080 view gives about 8.89.
    const float halfWidth = halfHeight * (vp.w * screenSize.x) / (vp.h * screenSize.y);
    const platform::Vec3 at = MetaCameraObj->position();
    const auto keep = [](float v, float viewHalf, float trackHalf) {
        // The track is taken as centred on the origin. With a track half of 40 and a view half of
        // 8.89 the camera may go 31.11 either way, so 35 becomes 31.11. A view larger than the
        // track leaves no room and is centred at 0.
        const float room = std::max(trackHalf - viewHalf, 0.0f);
        return std::clamp(v, -room, room);
    };
    MetaCameraObj->setPosition(
        {keep(at.x, halfWidth, trackHalfSize.x), keep(at.y, halfHeight, trackHalfSize.y), at.z});
}

std::string RaceVisualEffectsManager::timeDifferenceText(double _timeDifference,
                                                         bool _playerFirstFL)
{
    // Finish times on the double clock are exact to far below a nanosecond even after days of
    // play, but their binary form is not decimal: 41.087 - 41.000 comes out as 86.99999999999
    // ms. Taken to the nearest nanosecond first, the gap truncates to the millisecond it
    // really lies in, and a gap of 199.9 ms still shows 199.
    const long long nanoseconds = std::llround(_timeDifference * 1e9);
    auto milliseconds = static_cast<int>(nanoseconds / 1000000);
    // A dead heat, or a gap under a millisecond, is shown as 001 so that the text never claims a
    // tie.
    if (milliseconds == 0) {
        milliseconds = 1;
    }
    char digits[16];
    // Three digits are a minimum width: 87 becomes "087" and the result "+00:00:087". Only the
    // milliseconds are filled in, so the text suits gaps below one second.
    std::snprintf(digits, sizeof digits, "%03d", milliseconds);
    return std::string(_playerFirstFL ? "-" : "+") + "00:00:" + digits;
}

platform::Color RaceVisualEffectsManager::timeDifferenceColor(bool _playerFirstFL)
{
    // Green goes with the minus sign of a player who won, red with the plus sign of one who came
    // second in the comparison.
    return _playerFirstFL ? platform::Color{0.0f, 0.5f, 0.0f, 1.0f}
                          : platform::Color{0.75f, 0.0f, 0.0f, 1.0f};
}

void RaceVisualEffectsManager::metaCameraOn()
{
    if (MetaCameraObj != nullptr) {
        MetaCameraObj->setActive(true);
    }
    if (RaceInterfaceObj != nullptr) {
        RaceInterfaceObj->setActive(false);
    }
    // Closed before anything else can finish, so a further rider during the close-up doesn't slow
    // the clock a second time.
    metaCameraFL = false;
    setTextTimeDifference();
    if (metaCamera != nullptr) {
        metaCamera->setDepth(0.0f);
    }
    platform::Time& time = scene().time();
    time.timeScale = slowMotionTimeScale;
    // The physics step shrinks with the clock, keeping the number of steps per real second: at a
    // scale of 0.25, a step of 0.02 becomes 0.005. Running this twice without the restore would
    // shrink it twice.
    time.fixedDeltaTime *= slowMotionTimeScale;
    scene().startSequence(*this, {{timeMetaCameraLenght, [this] {
                                       if (MetaCameraObj != nullptr) {
                                           MetaCameraObj->setActive(false);
                                       }
                                       if (RaceInterfaceObj != nullptr) {
                                           RaceInterfaceObj->setActive(true);
                                       }
                                       if (metaCamera != nullptr) {
                                           metaCamera->setDepth(-2.0f);
                                       }
                                       platform::Time& t = scene().time();
                                       t.timeScale = 1.0f;
                                       // The step is assigned, not divided back, so it ends at
                                       // this value whatever it was before the slow motion.
                                       t.fixedDeltaTime = physicsStepAfterSlowMotion;
                                   }}});
}

void RaceVisualEffectsManager::setTextTimeDifference()
{
    if (textTimeDifference == nullptr) {
        return;
    }
    // Both texts depend on timeDifference and playerFirstFL, which playMetaVisualParticleEffect()
    // has set before the close-up begins.
    textTimeDifference->setText(timeDifferenceText(timeDifference, playerFirstFL));
    textTimeDifference->setColor(timeDifferenceColor(playerFirstFL));
}

void RaceVisualEffectsManager::playFinishLineEffect()
{
    // Runs from the delayed sequence and uses the lists filled by start(); an empty side is simply
    // passed over.
    for (platform::ParticleSystem* system : metaParticleEffectLeft) {
        system->play();
    }
    for (platform::ParticleSystem* system : metaParticleEffectRight) {
        system->play();
    }
    if (fireWorks01 != nullptr) {
        fireWorks01->play();
    }
}

void RaceVisualEffectsManager::references(platform::References& refs) const
{
    // Only the wired pointers are listed; metaCamera, textTimeDifference and the particle lists
    // are derived from them in start().
    refs.required("MetaParticleEffectLeftObj", MetaParticleEffectLeftObj);
    refs.required("MetaParticleEffectRightObj", MetaParticleEffectRightObj);
    refs.required("MetaCameraObj", MetaCameraObj);
    refs.required("textTimeDifferenceaObj", textTimeDifferenceaObj);
    refs.required("RaceInterfaceObj", RaceInterfaceObj);
    refs.required("fireWorks01", fireWorks01);
}

} // namespace scenery
