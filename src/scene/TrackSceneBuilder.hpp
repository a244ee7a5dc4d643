#pragma once

#include <string>
#include <vector>

namespace platform {
class Assets;
class Object;
class Scene;
} // namespace platform

namespace scene {

/// The tracks as built into the scene.
struct TrackSceneParts {
    /// "tracksAll": the container of the tracks, in track-number order.
    platform::Object* tracksAllObj = nullptr;
    /// "track0", "track1", "track2": each off until a race on it is loaded.
    std::vector<platform::Object*> tracks;
    /// Why a track file could not be read; that track and the ones after it are left out, so
    /// track numbers stay the indices of `tracks`.
    std::vector<std::string> problems;
};

/// Builds the tracks from `trackDataDir`/track<N>.json (N from 0 while the files exist) under a
/// new top-level "tracksAll": for each its TrackManager, the road picture ("images/roadFacture",
/// the texture the riders paint), the covering pictures with their sprite masks, the route
/// sensors ("sensors", tagged "planeRouteSensor", trigger boxes with a RouteSensorManager and
/// left/right end markers), the barriers ("bands", tagged "band", edge chains), the starting
/// places and the screen and effect markers. Also sets the scene's layer collision matrix, so
/// riders under a bridge and riders on it pass each other.
TrackSceneParts buildTracks(platform::Scene& scene, const platform::Assets& assets,
                            const std::string& trackDataDir);

} // namespace scene
