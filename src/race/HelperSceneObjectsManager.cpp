/*
 * Forwards race events to the finish effects on the wired object. The forwarding methods reach
 * them through getRaveVisualEffectMgr, which looks the component up and keeps it, so they need not
 * wait for start.
 */
#include "race/HelperSceneObjectsManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "race/TrackManager.hpp"
#include "scenery/RaceVisualEffectsManager.hpp"

namespace race {

void HelperSceneObjectsManager::start()
{
    getRaveVisualEffectMgr();
}

scenery::RaceVisualEffectsManager* HelperSceneObjectsManager::getRaveVisualEffectMgr()
{
    // The race manager arms the effects at the level load, which may come before this relay has
    // started, so the effects are fetched on first use.
    if (raceVisualEffectsMgr == nullptr && RaceVisualEffectsObj != nullptr) {
        // A lookup that finds nothing leaves the pointer null, so the next call tries again.
        raceVisualEffectsMgr = RaceVisualEffectsObj->get<scenery::RaceVisualEffectsManager>();
    }
    return raceVisualEffectsMgr;
}

bool HelperSceneObjectsManager::endRace(double _timeRace, bool _playerFL)
{
    if (auto* effects = getRaveVisualEffectMgr()) {
        effects->playMetaVisualParticleEffect(_timeRace, _playerFL);
    }
    return false;
}

void HelperSceneObjectsManager::setFirstFL(bool _FL)
{
    if (auto* effects = getRaveVisualEffectMgr()) {
        effects->setFirstFL(_FL);
    }
}

void HelperSceneObjectsManager::setRaceInterfacePosition(TrackManager& _trackMgr)
{
    if (auto* effects = getRaveVisualEffectMgr()) {
        // The lambda holds the track manager by reference, so it may be called only while that
        // track manager lives. The effects hand over their left, right and camera objects, and the
        // track manager places them.
        effects->setRaceInterfacePosition([&_trackMgr](platform::Object* left,
                                                       platform::Object* right,
                                                       platform::Object* camera) {
            _trackMgr.setMetaEffectPosition(left, right, camera);
        });
    }
}

void HelperSceneObjectsManager::references(platform::References& refs) const
{
    refs.required("RaceVisualEffectsObj", RaceVisualEffectsObj);
}

} // namespace race
