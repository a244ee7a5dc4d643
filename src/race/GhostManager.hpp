#pragma once

#include "engine/core/Component.hpp"
#include "race/LapGhost.hpp"

#include <cstdint>
#include <vector>

namespace platform {
class Object;
}

namespace playerdata {
class PlayerData;
}

namespace race {

class GameMngr;

/// The best-lap ghost. At each physics step of a race it keeps the player's rider's pose; when
/// a lap ends faster than the track's ghost (from any race, any level) the lap becomes the ghost
/// and is saved. From the start of each lap the ghost rides its lap again, step by step, as a
/// see-through copy of the player's rider (its look, no dust, no sound, no collisions), and at
/// each lap's end the gap to it shows beside the lap timer for a second ("−0.42" green, "+0.17"
/// red). The "optGhost" option switches it off; a replay shows the ghost but never saves one.
class GhostManager : public platform::Component {
  public:
    void references(platform::References& refs) const override;
    void start() override;
    void fixedStep() override;
    /// Takes the gap text down after its second.
    void frame() override;
    /// Notes a lap line the player's rider crossed since the last physics step (the end card
    /// asks before it shows the laps, in the step of the finish itself). Returns the lap now.
    std::int32_t checkLap();

    /// The laps of this race so far (whole milliseconds), and the ghost's lap at its start (0
    /// when it had none): the time trial's card shows them.
    const std::vector<std::int64_t>& lapTimes() const { return lapTimes_; }
    std::int64_t ghostAtStartMs() const { return ghostAtStartMs_; }

    // Scene references, wired by the scene builder.
    platform::Object* gameMngrObj = nullptr;
    platform::Object* playerDataObj = nullptr;
    /// The see-through rider (a sprite renderer, no body); off while no ghost rides.
    platform::Object* ghostObj = nullptr;
    /// The gap's text beside the lap timer.
    platform::Object* gapTextObj = nullptr;

  private:
    void newRace(platform::Object& rider);
    void lapEnded(std::int32_t lap, std::int64_t lapMs, bool replay);
    void showGhost(bool on);

    GameMngr* races = nullptr;
    playerdata::PlayerData* playerData = nullptr;
    platform::Object* rider_ = nullptr;
    std::int32_t track_ = -1;
    std::int32_t lastLap_ = -1;
    std::vector<LapGhost::Pose> lap_;
    LapGhost ghost_;
    std::size_t step_ = 0;
    bool riding_ = false;
    std::int64_t lastLapMs_ = 0;
    std::vector<std::int64_t> lapTimes_;
    std::int64_t ghostAtStartMs_ = 0;
    double gapShownAt_ = -1.0;
};

} // namespace race
