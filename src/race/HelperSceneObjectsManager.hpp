#pragma once

#include "engine/core/Component.hpp"

namespace platform {
class Object;
}

namespace scenery {
class RaceVisualEffectsManager;
}

namespace race {

class TrackManager;

/// Relays race events to the finish effects (RaceVisualEffectsManager). Every call does nothing
/// when the scene has no effects.
/// A name kept from the original design: docs/names.md says what it is.
class HelperSceneObjectsManager : public platform::Component {
  public:
    /// The references the scene builder wires (see platform::References).
    void references(platform::References& refs) const override;

    void start() override;

    /// A rider finished with its own race time (seconds of the double game clock); once per
    /// rider. Returns false.
    bool endRace(double _timeRace, bool _playerFL);
    /// Arms the finish effects for a new race.
    void setFirstFL(bool _FL);
    /// Moves the finish-line effects and the finish camera to the track's places.
    void setRaceInterfacePosition(TrackManager& _trackMgr);
    /// The finish effects, or null when the scene has none.
    scenery::RaceVisualEffectsManager* getRaveVisualEffectMgr();

    // Scene references, wired by the scene builder.
    platform::Object* RaceVisualEffectsObj = nullptr;

  private:
    scenery::RaceVisualEffectsManager* raceVisualEffectsMgr = nullptr;
};

} // namespace race
