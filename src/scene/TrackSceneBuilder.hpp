#pragma once

#include <string>
#include <vector>

namespace platform {
class Assets;
class Object;
class Scene;
} // namespace platform

namespace scene {

struct TrackData;

/// The tracks as built into the scene.
struct TrackSceneParts {
    /// "tracksAll": the container of the tracks, in track-number order.
    platform::Object* tracksAllObj = nullptr;
    /// "track0", "track1", "track2": each off until a race on it is loaded.
    std::vector<platform::Object*> tracks;
};

/// Builds the tracks read from their files (`loadTracks`), in order, under a new top-level
/// "tracksAll": for each its TrackManager, the road picture ("images/roadFacture",
/// the texture the riders paint), the covering pictures with their sprite masks, the route
/// sensors ("sensors", tagged "planeRouteSensor", trigger boxes with a RouteSensorManager and
/// left/right end markers), the barriers ("bands", tagged "band", edge chains), the starting
/// places and the screen and effect markers. Also sets the scene's layer collision matrix, so
/// riders under a bridge and riders on it pass each other.
TrackSceneParts buildTracks(platform::Scene& scene, const platform::Assets& assets,
                            const std::vector<TrackData>& tracks);

} // namespace scene
