#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

#include <vector>

namespace platform {
class Object;
}

namespace race {

/// One track: gathers its route sensors (in lap order, the first on the start and finish line)
/// and its starting grid, and knows where the race screen's panels, the countdown and the finish
/// effects sit on this track. The race manager asks every track for its sensors and grid at its
/// own start-up, so it does not rely on this component having started.
/// A name kept from the original design: docs/names.md says what it is.
class TrackManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    /// Interface units per world unit: the race screen's canvas covers exactly the main camera's
    /// view of the whole track.
    static constexpr float interfaceUnitsPerWorldUnit = 100.0f;

    /// `sensors` = the direct children of `sensorsObj`, in child order.
    void setSensors();
    /// World positions and rotations of the direct children of `startingPlacesObj`, in order.
    void setStartingPlaces();
    const std::vector<platform::Object*>& getSensors() const { return sensors; }
    const std::vector<platform::Vec3>& getStartingPlaces() const { return startingPlaces; }
    /// Degrees counter-clockwise.
    const std::vector<float>& getStartingPlacesRotation() const { return startingPlacesRotation; }

    /// Moves the middle panel's four parts to this track's markers.
    void setMiddleBellElementsPosition(platform::Object* _lapNrInfo,
                                       platform::Object* _positionNrInfo,
                                       platform::Object* _raceTimeInfo,
                                       platform::Object* _lapTimeInfo);
    void setCountingDownPosition(platform::Object* _countingDownObj);
    /// Moves the two finish-line effects and the finish camera to this track's markers.
    void setMetaEffectPosition(platform::Object* _metaParticleEffectLeftObj,
                               platform::Object* _metaParticleEffectRightObj,
                               platform::Object* _metaCameraObj);
    /// For a screen element (child of the race screen's canvas): its local position becomes the
    /// marker's world position in interface units, its rotation the marker's world rotation and its
    /// scale the marker's local scale. Null objects are left alone.
    static void setTransformSceneObject(platform::Object* _goFor, const platform::Object* _goFrom);
    /// For a world object: it takes the marker's world position and rotation and its local scale.
    static void setTransformSceneObjectTransform(platform::Object* _goFor,
                                                 const platform::Object* _goFrom);

    /// False for a track slot whose data could not be read: it is never raced.
    bool available = true;

    // Scene references, wired by the scene builder.
    platform::Object* sensorsObj = nullptr;
    platform::Object* startingPlacesObj = nullptr;
    platform::Object* posLapNrInfo = nullptr;
    platform::Object* posPositionNrInfo = nullptr;
    platform::Object* posRaceTimeInfo = nullptr;
    platform::Object* posLapTimeInfo = nullptr;
    platform::Object* posCountingDown = nullptr;
    platform::Object* posMetaParticleEffectLeft = nullptr;
    platform::Object* posMetaParticleEffectRight = nullptr;
    platform::Object* posMetaCamera = nullptr;

  private:
    std::vector<platform::Object*> sensors;
    std::vector<platform::Vec3> startingPlaces;
    std::vector<float> startingPlacesRotation;
};

} // namespace race
