// libFuzzer target for the track loader: any bytes may come in as a track file, and the loader
// must answer with a track or a reason, never crash, throw or hand out a number that would
// trip the physics (infinite or absurdly large).
//   scripts/fuzz.sh [SECONDS]   builds it with clang and runs it on the shipped tracks and the
//                               cases of fuzz/corpus (each past one of the loader's limits)
#include "scene/TrackData.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void mustBeSane(float v)
{
    if (!std::isfinite(v) || std::abs(v) > 1.0e5f) {
        std::abort();
    }
}

void mustBeSane(const scene::TrackPoint& p)
{
    mustBeSane(p.x);
    mustBeSane(p.y);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const scene::TrackDataResult result = scene::parseTrackData(text, "fuzz.json");
    if (!result.ok()) {
        if (result.error.empty()) {
            std::abort(); // a refusal always says why
        }
        return 0;
    }
    const scene::TrackData& track = *result.data;
    // Nothing past the limits reaches the physics (fuzz/corpus holds a case for each).
    if (track.barriers.size() > scene::kMaxShapes || track.sensors.size() > scene::kMaxShapes ||
        !(track.sensorDepth >= scene::kMinSensorDepth)) {
        std::abort();
    }
    for (const auto& barrier : track.barriers) {
        if (barrier.points.size() > scene::kMaxShapePoints) {
            std::abort();
        }
        for (const auto& point : barrier.points) {
            mustBeSane(point);
        }
    }
    for (const auto& sensor : track.sensors) {
        mustBeSane(sensor.left);
        mustBeSane(sensor.right);
        if (!(std::hypot(sensor.right.x - sensor.left.x, sensor.right.y - sensor.left.y) >=
              scene::kMinSensorWidth)) {
            std::abort();
        }
    }
    for (const auto& place : track.startingPlaces) {
        mustBeSane(place.position);
        mustBeSane(place.rotation);
    }
    return 0;
}
