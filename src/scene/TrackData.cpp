/*
 * Turns a track's JSON text into checked TrackData and loads a folder of such files into one set.
 * The readers throw a FieldError at the first bad value, and parseTrackData turns it into a result
 * with an error text, so none gets past that function. loadTrackData limits what is read from disk
 * before handing the text to the parser. loadTracks keeps one slot per file number and fills it
 * with an unavailable entry when the file fails, so a track's position in the list matches the
 * number in its file name.
 */
#include "scene/TrackData.hpp"

#include "engine/core/Log.hpp"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace scene {

namespace {

using nlohmann::json;

constexpr int kMaxLayer = 15; // Box2D keeps 16 category bits

/// Raised inside the reader with the path of the offending field; turned into the error text.
struct FieldError {
    // The path from the top of the document, as join and at build it, for example
    // sensors[2].left[0].
    std::string field;
    std::string what;
};

// The top level has an empty path, so its keys stand alone: "name" stays "name", while
// "sensors[2]" and "left" give "sensors[2].left".
std::string join(const std::string& parent, const std::string& key)
{
    return parent.empty() ? key : parent + "." + key;
}

// Counts from 0, so the third sensor is reported as sensors[2].
std::string at(const std::string& parent, std::size_t i)
{
    return parent + "[" + std::to_string(i) + "]";
}

// The keyed readers below fetch their values through this, so an absent key is reported as missing
// and not as a wrong type. On a value that is not an object, find also gives end, which is why
// callers check for an object first. The result refers into the document and is valid only as long
// as it is.
const json& member(const json& obj, const std::string& parent, const std::string& key)
{
    auto it = obj.find(key);
    if (it == obj.end()) {
        throw FieldError{join(parent, key), "missing"};
    }
    return *it;
}

const json& objectAt(const json& obj, const std::string& parent, const std::string& key)
{
    const json& v = member(obj, parent, key);
    if (!v.is_object()) {
        throw FieldError{join(parent, key), "expected an object"};
    }
    return v;
}

// An empty array passes, because the sections differ: barriers, sensors and starting places set
// their own minimum, while fans and covers may be empty.
const json& arrayAt(const json& obj, const std::string& parent, const std::string& key)
{
    const json& v = member(obj, parent, key);
    if (!v.is_array()) {
        throw FieldError{join(parent, key), "expected an array"};
    }
    return v;
}

/// No number of a track comes near this: the world is 7.2 x 12.8 units and angles are degrees.
/// Larger ones would overflow the physics' floats (1e300 becomes infinite as a float).
constexpr double kLargestTrackNumber = 100000.0;

// Reads a double and narrows it last, so the range test sees the full value: 1e300 is refused,
// where a float would already be infinite. Both limits are included, so 100000 and -100000 pass.
// Whole numbers are accepted too.
float number(const json& v, const std::string& field)
{
    if (!v.is_number()) {
        throw FieldError{field, "expected a number"};
    }
    double d = v.get<double>();
    // Comes before the range test because a NaN compares false there and would pass it.
    if (!std::isfinite(d)) {
        throw FieldError{field, "expected a finite number"};
    }
    if (std::abs(d) > kLargestTrackNumber) {
        throw FieldError{field, "out of range (at most " +
                                    std::to_string(static_cast<int>(kLargestTrackNumber)) +
                                    " either way)"};
    }
    return static_cast<float>(d);
}

float numberAt(const json& obj, const std::string& parent, const std::string& key)
{
    return number(member(obj, parent, key), join(parent, key));
}

// The test is made on the narrowed float, so a tiny value such as 1e-60, which becomes 0 as a
// float, is refused together with 0 and negative numbers.
float positiveAt(const json& obj, const std::string& parent, const std::string& key)
{
    float v = numberAt(obj, parent, key);
    if (!(v > 0.0f)) {
        throw FieldError{join(parent, key), "must be greater than 0"};
    }
    return v;
}

int integerAt(const json& obj, const std::string& parent, const std::string& key)
{
    const json& v = member(obj, parent, key);
    // Goes by how the number is written: 2 is an integer to the parser, while 2.0 is a
    // floating-point number and is refused.
    if (!v.is_number_integer()) {
        throw FieldError{join(parent, key), "expected a whole number"};
    }
    // Read into 64 bits first, so that 3000000000 is caught by the comparison and not changed by
    // the cast to int.
    const auto wide = v.get<std::int64_t>();
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
        throw FieldError{join(parent, key), "out of range"};
    }
    return static_cast<int>(wide);
}

// Both ends are allowed: 0 and 15 pass, -1 and 16 do not. The error text spells out the range, so
// it has to follow a change of kMaxLayer.
int layerAt(const json& obj, const std::string& parent, const std::string& key)
{
    int v = integerAt(obj, parent, key);
    if (v < 0 || v > kMaxLayer) {
        throw FieldError{join(parent, key),
                         "physics layer " + std::to_string(v) + " is outside 0..15"};
    }
    return v;
}

// Converts nothing: 0, 1 and "true" are refused.
bool booleanAt(const json& obj, const std::string& parent, const std::string& key)
{
    const json& v = member(obj, parent, key);
    if (!v.is_boolean()) {
        throw FieldError{join(parent, key), "expected true or false"};
    }
    return v.get<bool>();
}

std::string textAt(const json& obj, const std::string& parent, const std::string& key)
{
    const json& v = member(obj, parent, key);
    if (!v.is_string()) {
        throw FieldError{join(parent, key), "expected a string"};
    }
    std::string s = v.get<std::string>();
    if (s.empty()) {
        throw FieldError{join(parent, key), "must not be empty"};
    }
    return s;
}

// Takes exactly two numbers; a third is an error and not ignored. Each coordinate has its own
// path, so a bad y is reported as, for example, markers.posCountingDown.position[1].
TrackPoint point(const json& v, const std::string& field)
{
    if (!v.is_array() || v.size() != 2) {
        throw FieldError{field, "expected [x, y]"};
    }
    return {number(v[0], field + "[0]"), number(v[1], field + "[1]")};
}

TrackPoint pointAt(const json& obj, const std::string& parent, const std::string& key)
{
    return point(member(obj, parent, key), join(parent, key));
}

TrackMarker marker(const json& v, const std::string& field, bool withRoom)
{
    if (!v.is_object()) {
        throw FieldError{field, "expected an object"};
    }
    TrackMarker m;
    m.position = pointAt(v, field, "position");
    m.rotation = numberAt(v, field, "rotation");
    m.scale = positiveAt(v, field, "scale");
    // The room is optional, and where withRoom is false one given in the file is ignored. In both
    // cases m.room keeps its default, so a present room has to be valid but an absent one is no
    // error.
    if (withRoom && v.contains("room")) {
        m.room = pointAt(v, field, "room");
        if (!(m.room.x > 0.0f && m.room.y > 0.0f)) {
            throw FieldError{join(field, "room"), "width and height must be greater than 0"};
        }
    }
    return m;
}

// Chains keep the file's order. Their number is checked before any of them is read, and each
// chain's point count before its points are converted, so an oversized track is refused before its
// data is copied.
std::vector<TrackBarrier> readBarriers(const json& root)
{
    const json& arr = arrayAt(root, "", "barriers");
    if (arr.empty()) {
        throw FieldError{"barriers", "a track needs at least one barrier chain"};
    }
    if (arr.size() > kMaxShapes) {
        throw FieldError{"barriers", std::to_string(arr.size()) +
                                         " chains, a track may have at most " +
                                         std::to_string(kMaxShapes)};
    }
    std::vector<TrackBarrier> out;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        const std::string f = at("barriers", i);
        const json& b = arr[i];
        if (!b.is_object()) {
            throw FieldError{f, "expected an object"};
        }
        TrackBarrier bar;
        bar.tag = textAt(b, f, "tag");
        bar.layer = layerAt(b, f, "layer");
        bar.closed = booleanAt(b, f, "closed");
        const json& pts = arrayAt(b, f, "points");
        if (pts.size() > kMaxShapePoints) {
            // Box2D builds one fixture per segment of a chain: a million would not fit in memory.
            throw FieldError{join(f, "points"), std::to_string(pts.size()) +
                                                    " points, a chain may have at most " +
                                                    std::to_string(kMaxShapePoints)};
        }
        for (std::size_t k = 0; k < pts.size(); ++k) {
            bar.points.push_back(point(pts[k], at(join(f, "points"), k)));
        }
        // Two points make one segment, enough for an open chain. A closed chain also joins its
        // last point to its first, so with two points it would only run back over itself.
        const std::size_t need = bar.closed ? 3 : 2;
        if (bar.points.size() < need) {
            throw FieldError{join(f, "points"), std::to_string(bar.points.size()) + " points, a " +
                                                    (bar.closed ? "closed" : "open") +
                                                    " chain needs at least " +
                                                    std::to_string(need)};
        }
        out.push_back(std::move(bar));
    }
    return out;
}

// Reads the sensors in file order and requires each name to be unique, each sensor wide enough for
// a rider and their number within both limits.
std::vector<TrackSensor> readSensors(const json& root)
{
    const json& arr = arrayAt(root, "", "sensors");
    if (arr.size() < kMinSensors) {
        throw FieldError{"sensors", std::to_string(arr.size()) + " sensors, a lap needs at least " +
                                        std::to_string(kMinSensors)};
    }
    if (arr.size() > kMaxShapes) {
        throw FieldError{"sensors", std::to_string(arr.size()) +
                                        " sensors, a track may have at most " +
                                        std::to_string(kMaxShapes)};
    }
    std::vector<TrackSensor> out;
    // Maps each name to the index of the sensor that has it; used only to find repeats and to name
    // the earlier one.
    std::map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        const std::string f = at("sensors", i);
        const json& s = arr[i];
        if (!s.is_object()) {
            throw FieldError{f, "expected an object"};
        }
        TrackSensor sen;
        sen.name = textAt(s, f, "name");
        // When the name is taken, emplace changes nothing and returns the earlier entry. If sensor
        // 3 repeats the name of sensor 0, the error stands at sensors[3].name and points to
        // sensors[0].
        auto [it, fresh] = seen.emplace(sen.name, i);
        if (!fresh) {
            // Riders tell sensors apart by name: two with one name would count a lap twice.
            throw FieldError{join(f, "name"), "\"" + sen.name + "\" is already the name of " +
                                                  at("sensors", it->second)};
        }
        sen.layer = layerAt(s, f, "layer");
        sen.left = pointAt(s, f, "left");
        sen.right = pointAt(s, f, "right");
        // The straight distance between the ends, whatever the sensor's angle: (0, 0) and (3, 4)
        // give 5. Ends on practically the same spot get their own message before the general
        // minimum is tested.
        const float width = std::hypot(sen.right.x - sen.left.x, sen.right.y - sen.left.y);
        if (width < 0.01f) {
            throw FieldError{f, "left and right ends coincide: the sensor does not span the road"};
        }
        if (width < kMinSensorWidth) {
            throw FieldError{f, "its ends lie " + std::to_string(width) +
                                    " apart, narrower than a rider (at least " +
                                    std::to_string(kMinSensorWidth) + ")"};
        }
        // Each aim point is optional by itself and falls back to the sensor's end on the same
        // side, so later code needs no test for a missing one. The ends have to be read before
        // this.
        sen.aimLeft = s.contains("aimLeft") ? pointAt(s, f, "aimLeft") : sen.left;
        sen.aimRight = s.contains("aimRight") ? pointAt(s, f, "aimRight") : sen.right;
        out.push_back(std::move(sen));
    }
    return out;
}

// The minimum holds for the file as a whole: a track with too few places for the largest field is
// refused, even if a smaller field would fit.
std::vector<TrackStartingPlace> readStartingPlaces(const json& root)
{
    const json& arr = arrayAt(root, "", "startingPlaces");
    if (arr.size() < kMinStartingPlaces) {
        throw FieldError{"startingPlaces", std::to_string(arr.size()) +
                                               " places, the largest field needs " +
                                               std::to_string(kMinStartingPlaces)};
    }
    std::vector<TrackStartingPlace> out;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        const std::string f = at("startingPlaces", i);
        if (!arr[i].is_object()) {
            throw FieldError{f, "expected an object"};
        }
        // Braced values are evaluated from left to right, so a bad position is reported before a
        // bad rotation.
        out.push_back({pointAt(arr[i], f, "position"), numberAt(arr[i], f, "rotation")});
    }
    return out;
}

// The key is required, but its array may be empty for a track without fans.
std::vector<scenery::FanPlace> readFans(const json& root)
{
    const json& arr = arrayAt(root, "", "fans");
    std::vector<scenery::FanPlace> out;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        const std::string f = at("fans", i);
        const json& r = arr[i];
        if (!r.is_object()) {
            throw FieldError{f, "expected an object"};
        }
        scenery::FanPlace fan;
        fan.hwSize = integerAt(r, f, "hwSize");
        // Checked against both codes because 1 is the small size and 0 the big one, the reverse of
        // what a number called a size suggests.
        if (fan.hwSize != 0 && fan.hwSize != 1) {
            throw FieldError{join(f, "hwSize"), "expected 1 (small) or 0 (big)"};
        }
        fan.posX = numberAt(r, f, "posX");
        fan.spreadPosX = numberAt(r, f, "spreadPosX");
        fan.posY = numberAt(r, f, "posY");
        fan.spreadPosY = numberAt(r, f, "spreadPosY");
        fan.rotateZ = numberAt(r, f, "rotateZ");
        fan.spreadRotateZ = numberAt(r, f, "spreadRotateZ");
        fan.orderInLayer = integerAt(r, f, "orderInLayer");
        // Zero passes and means no spread. The three share one message, so the path names the fan
        // and not the single field.
        if (fan.spreadPosX < 0.0f || fan.spreadPosY < 0.0f || fan.spreadRotateZ < 0.0f) {
            throw FieldError{f, "spreads must not be negative"};
        }
        out.push_back(fan);
    }
    return out;
}

// As with fans, the key has to be present while the array may be empty.
std::vector<TrackCover> readCovers(const json& root)
{
    const json& arr = arrayAt(root, "", "covers");
    std::vector<TrackCover> out;
    for (std::size_t i = 0; i < arr.size(); ++i) {
        const std::string f = at("covers", i);
        const json& c = arr[i];
        if (!c.is_object()) {
            throw FieldError{f, "expected an object"};
        }
        TrackCover cov;
        cov.name = textAt(c, f, "name");
        cov.picture = textAt(c, f, "picture");
        cov.position = pointAt(c, f, "position");
        cov.size = pointAt(c, f, "size");
        // The size is read as a point, and points may be negative or zero, so the two sides need
        // this extra test.
        if (!(cov.size.x > 0.0f && cov.size.y > 0.0f)) {
            throw FieldError{join(f, "size"), "width and height must be greater than 0"};
        }
        cov.rotation = numberAt(c, f, "rotation");
        out.push_back(std::move(cov));
    }
    return out;
}

// Reads the sections in a fixed order and stops at the first problem, so a file with several
// mistakes reports them one at a time. The format is checked before the rest, since the other
// fields are read by the rules of format 1. Keys not asked for here are ignored.
TrackData readTrack(const json& root)
{
    if (!root.is_object()) {
        throw FieldError{"(top level)", "expected an object"};
    }
    const int format = integerAt(root, "", "format");
    if (format != 1) {
        throw FieldError{"format",
                         "version " + std::to_string(format) + " is not known (expected 1)"};
    }
    TrackData t;
    t.index = integerAt(root, "", "index");
    if (t.index < 0) {
        throw FieldError{"index", "must not be negative"};
    }
    t.name = textAt(root, "", "name");
    t.roadPicture = textAt(root, "", "roadPicture");
    t.roadWidth = positiveAt(root, "", "roadWidth");
    t.sensorDepth = positiveAt(root, "", "sensorDepth");
    if (t.sensorDepth < kMinSensorDepth) {
        // Thinner than the physics' own tolerance, a sensor is never entered and the race never
        // ends.
        throw FieldError{"sensorDepth", "must be at least " + std::to_string(kMinSensorDepth)};
    }
    t.barriers = readBarriers(root);
    t.sensors = readSensors(root);
    t.startingPlaces = readStartingPlaces(root);
    const json& markers = objectAt(root, "", "markers");
    // The two helpers differ only in the last argument: screen markers may carry a room, effect
    // markers have theirs ignored. The eight markers read with them are all required.
    const auto screen = [&](const char* key) {
        return marker(member(markers, "markers", key), join("markers", key), true);
    };
    const auto effect = [&](const char* key) {
        return marker(member(markers, "markers", key), join("markers", key), false);
    };
    t.posLapNrInfo = screen("posLapNrInfo");
    t.posPositionNrInfo = screen("posPositionNrInfo");
    t.posRaceTimeInfo = screen("posRaceTimeInfo");
    t.posLapTimeInfo = screen("posLapTimeInfo");
    t.posCountingDown = screen("posCountingDown");
    t.posMetaParticleEffectLeft = effect("posMetaParticleEffectLeft");
    t.posMetaParticleEffectRight = effect("posMetaParticleEffectRight");
    t.posMetaCamera = effect("posMetaCamera");
    t.fans = readFans(root);
    // The one top-level section that may be left out, which keeps t.grandpa at its default. Once
    // the key is there it has to be a full marker, so an explicit null is an error.
    if (root.contains("grandpa")) {
        t.grandpa = marker(root["grandpa"], "grandpa", false);
    }
    t.covers = readCovers(root);
    return t;
}

} // namespace

// Gives the same answer for (a, b) and (b, a). Only the layer under the bridge paired with one of
// the two bridge layers is kept apart; other pairs, equal layers among them, collide.
bool layersCollide(int a, int b)
{
    const auto onBridge = [](int layer) {
        return layer == kLayerBridgeUp || layer == kLayerBridgeDown;
    };
    if ((a == kLayerUnderBridge && onBridge(b)) || (b == kLayerUnderBridge && onBridge(a))) {
        return false;
    }
    return true;
}

// Returns either the data or an error text. The source is used only as a label in that text, for
// example "track0.json: sensors[2].name: missing".
TrackDataResult parseTrackData(std::string_view text, const std::string& source)
{
    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Also a number too large for a double (1e400), which the parser reports apart.
        return {std::nullopt, source + ": not valid JSON (" + e.what() + ")"};
    }
    // Kept apart from the parse, so broken JSON and bad content get different messages. Exceptions
    // of the library itself carry no field path, so only their own text follows the source.
    try {
        return {readTrack(root), {}};
    } catch (const FieldError& e) {
        return {std::nullopt, source + ": " + e.field + ": " + e.what};
    } catch (const json::exception& e) {
        return {std::nullopt, source + ": " + e.what()};
    }
}

// The checks are made on the open descriptor and not on the path, so the file that is tested is
// the one that is read, even if the path is replaced meanwhile. After the open, a refusal sets the
// problem text and runs on to the single close.
TrackDataResult loadTrackData(const std::string& path)
{
    // Not blocking, so that a pipe in the file's place is refused below instead of waiting for
    // a writer; the system follows links up to its own depth limit and refuses a loop (ELOOP).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Copied at once, because building the strings below may change errno.
        const int why = errno;
        return {std::nullopt,
                path + (why == ELOOP ? ": a chain of symbolic links that does not end at a file"
                                     : ": cannot be opened")};
    }
    struct stat info {};
    std::string text;
    std::string problem;
    if (::fstat(fd, &info) != 0) {
        problem = ": cannot be read";
    } else if (!S_ISREG(info.st_mode)) {
        // A device (/dev/zero never ends), a pipe or a folder is no track.
        problem = ": not a regular file";
    } else if (info.st_size > static_cast<off_t>(kMaxTrackFileBytes)) {
        // Refused by its recorded size, before a buffer is allocated or a byte is read.
        problem = ": " + std::to_string(info.st_size) + " bytes, a track file may have at most " +
                  std::to_string(kMaxTrackFileBytes);
    } else {
        // Read to at most one byte past the limit: a file growing while it is read is refused too.
        text.resize(kMaxTrackFileBytes + 1);
        std::size_t got = 0;
        // One read may give fewer bytes than asked for, so the loop goes on from what it has until
        // the file ends or the buffer is full. A read interrupted by a signal is repeated from the
        // same place.
        while (got < text.size()) {
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0) {
                problem = ": cannot be read";
                break;
            }
            if (n == 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        // Cuts the buffer to the bytes that arrived, or the parser would see the zeros that filled
        // the rest.
        text.resize(got);
        // A file of exactly the limit passes; the buffer's one extra byte is what tells it from a
        // longer one.
        if (problem.empty() && got > kMaxTrackFileBytes) {
            problem = ": more than " + std::to_string(kMaxTrackFileBytes) +
                      " bytes, the most a track file may have";
        }
    }
    ::close(fd);
    if (!problem.empty()) {
        return {std::nullopt, path + problem};
    }
    // An empty file also gets here and is refused by the parser as not valid JSON.
    return parseTrackData(text, path);
}

// Numbers are not padded: index 0 gives track0.json and index 10 gives track10.json.
std::string trackFilePath(const std::string& dir, int index)
{
    return dir + "/track" + std::to_string(index) + ".json";
}

// Gives one more than the highest index found, not the number of files: with track0 and track2 the
// result is 3. It tries each index below kMaxTrackFiles, since stopping at the first gap would
// hide the tracks after it.
int countTracks(const std::string& dir)
{
    int count = 0;
    for (int index = 0; index < kMaxTrackFiles; ++index) {
        std::error_code ec;
        // With an error code passed in, exists returns false on failure and does not throw, so a
        // folder that cannot be searched yields 0.
        if (std::filesystem::exists(trackFilePath(dir, index), ec)) {
            count = index + 1;
        }
    }
    return count;
}

// Fills one slot for each index below the count. With files 0 and 2, tracks has three entries, the
// middle one marked unavailable, while problems has just one. Without that placeholder track 2
// would move to position 1.
TrackSet loadTracks(const std::string& dir)
{
    TrackSet set;
    const int count = countTracks(dir);
    for (int index = 0; index < count; ++index) {
        TrackDataResult loaded = loadTrackData(trackFilePath(dir, index));
        if (loaded.ok()) {
            set.tracks.push_back(std::move(*loaded.data));
            continue;
        }
        platform::Log::line("track data problem: " + loaded.error + "; track " +
                            std::to_string(index) + " is unavailable");
        TrackData slot;
        slot.index = index;
        slot.available = false;
        // Copied here and moved into the problems list two lines later; the order matters, because
        // the text can no longer be relied on after the move.
        slot.problem = loaded.error;
        set.tracks.push_back(std::move(slot));
        set.problems.push_back(std::move(loaded.error));
    }
    return set;
}

} // namespace scene
