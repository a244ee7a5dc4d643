/*
 * Collects a track's sensors and starting grid from the scene and moves shared race objects to the
 * track's own markers. The two gathering methods rebuild their lists from child objects, so the
 * order of the children sets the order of sensors and grid places. The placing methods go through
 * two helpers: one converts world positions to canvas units for screen elements, the other copies
 * world positions and rotations for objects in the world.
 */
#include "race/TrackManager.hpp"

#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"

namespace race {

void TrackManager::setSensors()
{
    // Clearing first lets this run again without doubling the list, and leaves it empty when there
    // is no sensor object.
    sensors.clear();
    if (sensorsObj == nullptr) {
        return;
    }
    for (const auto& child : sensorsObj->children()) {
        // The pointers do not own the sensors, so they hold only as long as the children do; run
        // this again if the children change.
        sensors.push_back(child.get());
    }
}

void TrackManager::setStartingPlaces()
{
    startingPlaces.clear();
    startingPlacesRotation.clear();
    if (startingPlacesObj == nullptr) {
        return;
    }
    for (const auto& child : startingPlacesObj->children()) {
        // Position and rotation go in together, so one index reads both lists for the same grid
        // place.
        startingPlaces.push_back(child->position());
        startingPlacesRotation.push_back(child->rotation());
    }
}

void TrackManager::setMiddleBellElementsPosition(platform::Object* _lapNrInfo,
                                                 platform::Object* _positionNrInfo,
                                                 platform::Object* _raceTimeInfo,
                                                 platform::Object* _lapTimeInfo)
{
    setTransformSceneObject(_lapNrInfo, posLapNrInfo);
    setTransformSceneObject(_positionNrInfo, posPositionNrInfo);
    setTransformSceneObject(_raceTimeInfo, posRaceTimeInfo);
    setTransformSceneObject(_lapTimeInfo, posLapTimeInfo);
}

void TrackManager::setCountingDownPosition(platform::Object* _countingDownObj)
{
    setTransformSceneObject(_countingDownObj, posCountingDown);
}

void TrackManager::setMetaEffectPosition(platform::Object* _metaParticleEffectLeftObj,
                                         platform::Object* _metaParticleEffectRightObj,
                                         platform::Object* _metaCameraObj)
{
    setTransformSceneObjectTransform(_metaParticleEffectLeftObj, posMetaParticleEffectLeft);
    setTransformSceneObjectTransform(_metaParticleEffectRightObj, posMetaParticleEffectRight);
    setTransformSceneObjectTransform(_metaCameraObj, posMetaCamera);
}

void TrackManager::setTransformSceneObject(platform::Object* _goFor,
                                           const platform::Object* _goFrom)
{
    if (_goFor == nullptr || _goFrom == nullptr) {
        return;
    }
    const platform::Vec3 world = _goFrom->position();
    // A marker at world (1.5, -2) puts the element at (150, -200); z is set to 0 so the marker's
    // depth does not carry over.
    _goFor->setLocalPosition(
        {world.x * interfaceUnitsPerWorldUnit, world.y * interfaceUnitsPerWorldUnit, 0.0f});
    _goFor->setLocalRotation(_goFrom->rotation());
    _goFor->setLocalScale(_goFrom->localScale());
}

void TrackManager::setTransformSceneObjectTransform(platform::Object* _goFor,
                                                    const platform::Object* _goFrom)
{
    if (_goFor == nullptr || _goFrom == nullptr) {
        return;
    }
    _goFor->setPosition(_goFrom->position());
    _goFor->setRotation(_goFrom->rotation());
    // Scale is copied as local on both sides, so the scales of the two objects' parents are not
    // made up for.
    _goFor->setLocalScale(_goFrom->localScale());
}

void TrackManager::references(platform::References& refs) const
{
    refs.required("sensorsObj", sensorsObj);
    refs.required("startingPlacesObj", startingPlacesObj);
    refs.required("posLapNrInfo", posLapNrInfo);
    refs.required("posPositionNrInfo", posPositionNrInfo);
    refs.required("posRaceTimeInfo", posRaceTimeInfo);
    refs.required("posLapTimeInfo", posLapTimeInfo);
    refs.required("posCountingDown", posCountingDown);
    refs.required("posMetaParticleEffectLeft", posMetaParticleEffectLeft);
    refs.required("posMetaParticleEffectRight", posMetaParticleEffectRight);
    refs.required("posMetaCamera", posMetaCamera);
}

} // namespace race
