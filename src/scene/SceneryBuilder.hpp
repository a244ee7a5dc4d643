#pragma once

#include "scene/TrackData.hpp"

#include <string>
#include <vector>

namespace platform {
class Assets;
class Object;
class Scene;
struct SynthClips;
} // namespace platform

namespace scenery {
class AudienceManager;
class ComplimentManager;
class RaceVisualEffectsManager;
class TransitionBananasManager;
} // namespace scenery

namespace scene {

/// What the scenery needs from the rest of the scene, and what it hands back for wiring.
struct SceneryRefs {
    // Given by the caller before `buildScenery`.
    /// The track objects in track-number order; each gets an "audience" child.
    std::vector<platform::Object*> tracks;
    /// The race screen's compliment holder ("compliment"); gets the texts, clips and manager.
    platform::Object* complimentObj = nullptr;
    /// The race screen, hidden during a close-finish slow motion.
    platform::Object* raceInterfaceObj = nullptr;
    /// The game's sounds (the fireworks); may be null (a silent finish).
    const platform::SynthClips* sounds = nullptr;
    /// The tracks' data (fan tables, the grandpa's place), as the race read it.
    std::vector<TrackData> trackData;

    // Made by `buildScenery`.
    /// The audience of each track, in track order.
    std::vector<scenery::AudienceManager*> audiences;
    /// "RaceVisualEffects": the finish effects, the finish camera and the gap text
    /// (`HelperSceneObjectsManager::RaceVisualEffectsObj`).
    platform::Object* raceVisualEffectsObj = nullptr;
    scenery::RaceVisualEffectsManager* raceVisualEffectsMgr = nullptr;
    /// "TransitionBananas": the big-banana transition layer, off until a screen change plays it
    /// (`animatorStartBigBananaTransistor`).
    platform::Object* transitionBananasObj = nullptr;
    scenery::TransitionBananasManager* transitionBananasMgr = nullptr;
    scenery::ComplimentManager* complimentMgr = nullptr;
};

/// Builds the scenery of the race into the scene: every track's audience with the fan and
/// grandpa templates and the placement tables, the finish-line effects with the fireworks, the
/// finish camera with the gap text, the compliments on the race screen and the big-banana
/// transition. The scene's assets must be loaded; they and `refs.sounds` outlive the scene.
void buildScenery(platform::Scene& scene, SceneryRefs& refs);

} // namespace scene
