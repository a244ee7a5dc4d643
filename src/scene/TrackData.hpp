#pragma once

#include "scenery/FanPlace.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scene {

/// A point in world units (x to the right, y up).
struct TrackPoint {
    float x = 0.0f;
    float y = 0.0f;
};

/// An edge chain of wall segments; walking the points in order, the road lies on the right.
struct TrackBarrier {
    std::string tag;                ///< "band" for the road edges
    int layer = 0;                  ///< physics layer, 0..15
    bool closed = false;            ///< the last point joins the first
    std::vector<TrackPoint> points; ///< at least 2 (3 when closed)
};

/// A route sensor laid across the road; left and right as seen in the direction of travel.
/// Its trigger area spans the road from wall to wall. Its two end markers, between which computer
/// riders aim, are `aimLeft` and `aimRight`: the wall ends unless the track says otherwise. A
/// track may set them a little further down the road and closer together, so that riders at full
/// power look ahead through a bend instead of at the wall beside them.
struct TrackSensor {
    std::string name;    ///< unique within its track
    int layer = 0;       ///< physics layer the rider takes on entering, 0..15
    TrackPoint left;     ///< the trigger area's end at the left wall
    TrackPoint right;    ///< the trigger area's end at the right wall
    TrackPoint aimLeft;  ///< the left end marker
    TrackPoint aimRight; ///< the right end marker
};

/// A place on the starting grid.
struct TrackStartingPlace {
    TrackPoint position;
    float rotation = 0.0f; ///< degrees counter-clockwise, 0 = facing up
};

/// Where a race-screen panel, a finish effect or the finish camera goes on this track.
struct TrackMarker {
    TrackPoint position;
    float rotation = 0.0f; ///< degrees counter-clockwise
    float scale = 1.0f;
    TrackPoint room; ///< width and height of the clear area around it (0 when none)
};

/// A picture drawn over riders on the under-bridge layer and under all other riders.
struct TrackCover {
    std::string name;
    std::string picture; ///< path relative to the assets folder
    TrackPoint position; ///< centre of the picture
    TrackPoint size;     ///< width and height in world units
    float rotation = 0.0f;
};

/// Everything a track needs besides its pictures, as read from `assets/tracks/track<N>.json`.
struct TrackData {
    int index = 0;
    std::string name;
    std::string roadPicture; ///< file name, next to the data file
    float roadWidth = 0.0f;
    float sensorDepth = 0.0f; ///< depth of every sensor's trigger box along the road
    std::vector<TrackBarrier> barriers;
    std::vector<TrackSensor> sensors; ///< lap order; the first is the start and finish line
    std::vector<TrackStartingPlace> startingPlaces; ///< starting-number order, front first
    TrackMarker posLapNrInfo;
    TrackMarker posPositionNrInfo;
    TrackMarker posRaceTimeInfo;
    TrackMarker posLapTimeInfo;
    TrackMarker posCountingDown;
    TrackMarker posMetaParticleEffectLeft;
    TrackMarker posMetaParticleEffectRight;
    TrackMarker posMetaCamera;
    std::vector<scenery::FanPlace> fans;
    std::optional<TrackMarker> grandpa;
    std::vector<TrackCover> covers;
    /// False for a slot whose file is missing or was refused: the track keeps its number, but
    /// nothing of it can be raced, bought or shown. `problem` says why.
    bool available = true;
    std::string problem;
};

/// The data of one track, or why it could not be read.
struct TrackDataResult {
    std::optional<TrackData> data;
    std::string error; ///< "<file>: <field>: <what is wrong>" when `data` is empty

    bool ok() const { return data.has_value(); }
};

/// The physics layer of riders under a bridge; they ignore the two layers on top of it.
inline constexpr int kLayerUnderBridge = 8;
/// The physics layer of riders driving up onto a bridge.
inline constexpr int kLayerBridgeUp = 9;
/// The physics layer of riders driving down off a bridge.
inline constexpr int kLayerBridgeDown = 10;

/// The fewest route sensors and starting places a track may have.
inline constexpr std::size_t kMinSensors = 20;
inline constexpr std::size_t kMinStartingPlaces = 11;

/// Limits a track file must keep before anything of it is built: a file or shape beyond them
/// would exhaust memory or the physics.
/// The largest track file, in bytes (the shipped ones hold about 25 KiB).
inline constexpr std::size_t kMaxTrackFileBytes = 1024 * 1024;
/// The most points of one barrier chain (the shipped tracks have at most 133).
inline constexpr std::size_t kMaxShapePoints = 4096;
/// The most barrier chains, and the most route sensors, of one track.
inline constexpr std::size_t kMaxShapes = 1024;
/// The thinnest a sensor's trigger box may be along the road, in world units: ten times the
/// physics' tolerance, so every rider crossing it enters it (the shipped tracks use 0.1).
inline constexpr float kMinSensorDepth = 0.05f;
/// The narrowest a sensor may span, in world units: about a rider's width.
inline constexpr float kMinSensorWidth = 0.25f;

/// Whether bodies (and trigger areas) on these two physics layers meet.
bool layersCollide(int a, int b);

/// Reads and checks a track data file; never throws. Only a regular file of at most
/// `kMaxTrackFileBytes` is read (links followed as the system allows); anything else is refused
/// with its reason.
TrackDataResult loadTrackData(const std::string& path);

/// Parses and checks track data text; `source` names it in error messages.
TrackDataResult parseTrackData(std::string_view text, const std::string& source);

/// The tracks of a folder, each file read once, for everything the scene builds from them.
struct TrackSet {
    /// track0.json, track1.json … in track-number order; a file that is missing (below the
    /// highest one found) or cannot be read leaves an unavailable slot, so track numbers stay
    /// the indices of `tracks` and later tracks still load.
    std::vector<TrackData> tracks;
    /// Why each unavailable slot could not be read.
    std::vector<std::string> problems;
};

/// `dir`/track<N>.json.
std::string trackFilePath(const std::string& dir, int index);
/// How many track slots the folder holds: one past the highest track<N>.json (N below
/// `kMaxTrackFiles`), gaps included; reads none.
int countTracks(const std::string& dir);
/// The most track files a folder is searched for.
inline constexpr int kMaxTrackFiles = 64;
/// Reads every track slot of the folder; a file that is missing or refused is logged, naming
/// it and the reason, and leaves an unavailable slot.
TrackSet loadTracks(const std::string& dir);

} // namespace scene
