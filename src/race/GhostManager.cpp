/*
 * Records the pose of the player's rider at each physics step and plays the track's stored best
 * lap back beside it at the same rate. fixedStep drives this: a new last rider in the race
 * manager's field resets the race state, checkLap then notices a crossed lap line, and only after
 * that is the current pose stored and the ghost moved. A finished lap goes through lapEnded, which
 * shows the gap to the ghost, may report the time and may replace the stored ghost. frame hides
 * the gap text again.
 */
#include "race/GhostManager.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/References.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/replay/RaceRecording.hpp"
#include "engine/services/GameServices.hpp"
#include "engine/ui/Text.hpp"
#include "playerdata/PlayerData.hpp"
#include "race/BananaRaceData.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"

namespace race {

namespace {

/// How long the gap stays beside the lap timer, in seconds of game time.
constexpr double gapSeconds = 1.0;
constexpr float ghostAlpha = 0.45f;

} // namespace

void GhostManager::start()
{
    races = gameMngrObj->get<GameMngr>();
    playerData = playerDataObj->get<playerdata::PlayerData>();
    ghostObj->setActive(false);
    gapTextObj->setActive(false);
}

// Starts a race with no lap ridden; -1 in lastLap_ means that no lap number has been seen yet. A
// stored ghost that does not decode counts as none.
void GhostManager::newRace(platform::Object& rider)
{
    rider_ = &rider;
    lastLap_ = -1;
    lap_.clear();
    lapTimes_.clear();
    riding_ = false;
    track_ = races->getActualtrack();
    ghost_ = LapGhost::decode(playerData->getLapGhost(track_)).value_or(LapGhost{});
    // Kept apart because ghost_ is replaced when a lap of this race beats it.
    ghostAtStartMs_ = ghost_.lapMs;
    ghostObj->setLocalScale(rider.localScale());
    showGhost(false);
}

// Called at every physics step, so it touches the object only when its state really changes.
void GhostManager::showGhost(bool on)
{
    if (ghostObj->activeSelf() != on) {
        ghostObj->setActive(on);
    }
}

// Compares the lap with the ghost as it was during that lap, so the gap text, its colour and the
// choice to send a ghost must come before ghost_ is replaced at the end. It also needs lap_ to
// still hold the poses of the lap just ridden.
void GhostManager::lapEnded(std::int32_t lap, std::int64_t lapMs, bool replay)
{
    lastLapMs_ = lapMs;
    lapTimes_.push_back(lapMs);
    platform::Log::line("ghost: lap " + std::to_string(lap) + " in " + std::to_string(lapMs) +
                        " ms" +
                        (ghost_.empty() ? std::string()
                                        : ", ghost " + std::to_string(ghost_.lapMs) + " ms, gap " +
                                              LapGhost::gapText(lapMs, ghost_.lapMs)));
    if (!ghost_.empty()) {
        if (auto* text = gapTextObj->get<platform::Text>()) {
            text->setText(LapGhost::gapText(lapMs, ghost_.lapMs));
            // A lap equal to the ghost's is not faster, so it shows "+0.00" in red.
            text->setColor(lapMs < ghost_.lapMs ? platform::Color{0.35f, 0.95f, 0.35f, 1.0f}
                                                : platform::Color{1.0f, 0.35f, 0.3f, 1.0f});
        }
        gapTextObj->setActive(true);
        gapShownAt_ = scene().time().time;
    }
    // Every lap goes to the track's lap board, which keeps the shortest (not a replay's).
    if (platform::GameServices* services = scene().context().gameServices;
        services != nullptr && !replay && services->isSignedIn() &&
        lapMs >= platform::shortestLapMs && lapMs <= platform::longestLapMs) {
        // A lap that becomes the ghost here also goes with its ghost, once the board has the
        // lap (the server keeps only the ghost of the lap it keeps).
        std::string ghost;
        // The same test as the one that saves the ghost below: no ghost yet, or a strictly shorter
        // lap. Against a ghost of 30000 ms, 29990 qualifies and 30000 does not.
        if (lapMs > 0 && (ghost_.empty() || lapMs < ghost_.lapMs)) {
            ghost = LapGhost{lap_, lapMs}.encode();
        }
        const std::string board = platform::lapBoardId(track_);
        // The callback holds its own copies of the board name and the encoded ghost, since both
        // locals are gone once this method returns.
        services->reportScore(lapMs, board, [services, board, ghost](bool ok) {
            if (ok && !ghost.empty()) {
                services->sendLapGhost(board, ghost, [](bool) {});
            }
        });
    }
    // A replay rides again what was kept already: it keeps nothing.
    if (!replay && lapMs > 0 && (ghost_.empty() || lapMs < ghost_.lapMs)) {
        ghost_.poses = lap_;
        ghost_.lapMs = lapMs;
        playerData->setLapGhost(track_, ghost_.encode());
    }
}

// Works on the change of lap number since the last call, so a second call in the same step does
// nothing more. From -1 to 0 the first lap merely starts; from 0 to 1 lap 1 ends. Without a rider
// or its race data it returns the last known number.
std::int32_t GhostManager::checkLap()
{
    const auto* rider = rider_ != nullptr ? rider_->get<EnemyManager4>() : nullptr;
    const BananaRaceData* data = rider != nullptr ? rider->getRaceData() : nullptr;
    if (data == nullptr) {
        return lastLap_;
    }
    const std::int32_t lap = data->getActualNrLap();
    if (lap != lastLap_) {
        // The lap line: the lap ridden ends (the first crossing only starts the first lap).
        if (lastLap_ >= 0 && lap == lastLap_ + 1) {
            // Must run before lap_ is cleared and before riding_ is set: a first lap that becomes
            // the ghost can then ride in the very next lap.
            lapEnded(lap, platform::wholeMilliseconds(static_cast<double>(data->timeLastLap)),
                     races->isReplay());
        }
        lastLap_ = lap;
        lap_.clear();
        step_ = 0;
        // Decided once per lap, so switching the option during a lap takes effect at the next
        // line.
        riding_ = !data->endRaceFL && !ghost_.empty() && playerData->getOptGhost();
    }
    return lap;
}

void GhostManager::fixedStep()
{
    const std::vector<platform::Object*>& riders = races->getOpponents();
    if (riders.empty()) {
        // With the rider forgotten here, the next field counts as a new race even if its rider is
        // created at the same address.
        rider_ = nullptr;
        showGhost(false);
        return;
    }
    // The player's rider is the field's last.
    if (riders.back() != rider_) {
        newRace(*riders.back());
    }
    const auto* rider = rider_->get<EnemyManager4>();
    const BananaRaceData* data = rider != nullptr ? rider->getRaceData() : nullptr;
    if (data == nullptr) {
        return;
    }
    const std::int32_t lap = checkLap();
    // Poses before the first crossing and after the finish belong to no lap. As the line was
    // checked first, the pose of the crossing step opens the new lap.
    if (lap >= 0 && !data->endRaceFL) {
        const platform::Vec3 at = rider_->position();
        lap_.push_back({at.x, at.y, rider_->rotation(), rider->isTurningLeft()});
    }
    // Poses carry no time: the ghost's n-th pose is shown in the n-th step of the lap, which is
    // true to the ridden lap only while the physics step keeps one length. A ghost faster than the
    // player runs out of poses and stays hidden until the next line.
    if (riding_ && step_ < ghost_.poses.size()) {
        const LapGhost::Pose& pose = ghost_.poses[step_++];
        ghostObj->setPosition({pose.x, pose.y, 0.0f});
        ghostObj->setRotation(pose.rotation);
        if (auto* picture = ghostObj->get<platform::SpriteRenderer>()) {
            picture->setSprite(rider->turnPicture(pose.turningLeft));
            picture->setColor({1.0f, 1.0f, 1.0f, ghostAlpha});
        }
        showGhost(true);
    } else {
        showGhost(false);
    }
}

void GhostManager::frame()
{
    // A negative gapShownAt_ means no gap is waiting to be hidden. A gap shown at 12.5 goes off in
    // the first frame at 13.5 or later, and a newer gap restarts the second.
    if (gapShownAt_ >= 0.0 && scene().time().time - gapShownAt_ >= gapSeconds) {
        gapShownAt_ = -1.0;
        gapTextObj->setActive(false);
    }
}

void GhostManager::references(platform::References& refs) const
{
    refs.required("gameMngrObj", gameMngrObj);
    refs.required("playerDataObj", playerDataObj);
    refs.required("ghostObj", ghostObj);
    refs.required("gapTextObj", gapTextObj);
}

} // namespace race
