#include "scene/TrackSceneBuilder.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Assets.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteMask.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "race/RouteSensorManager.hpp"
#include "race/TrackManager.hpp"
#include "scene/TrackData.hpp"

#include <cmath>
#include <filesystem>

namespace scene {

namespace {

/// The road lies at the bottom; covers such as the cave's bridge deck lie over it and under the
/// riders and their dust, which the deck's mask hides while they are under it.
constexpr int roadDrawOrder = 0;
constexpr int coverDrawOrder = 18;

platform::Vec3 at(TrackPoint p)
{
    return {p.x, p.y, 0.0f};
}

// Sprites are looked up by name alone, so folder and extension are dropped: "a/bridge.png" gives
// "bridge".
std::string stem(const std::string& file)
{
    return std::filesystem::path(file).stem().string();
}

void buildImages(platform::Object& track, const TrackData& data, const platform::Assets& assets)
{
    platform::Object& images = track.addChild("images");
    platform::Object& road = images.addChild("roadFacture");
    auto& roadPicture = road.add<platform::SpriteRenderer>();
    roadPicture.setSprite(assets.sprite("roads", stem(data.roadPicture)));
    roadPicture.setDrawOrder(roadDrawOrder);

    for (const TrackCover& cover : data.covers) {
        platform::Object& o = images.addChild(cover.name);
        o.setPosition(at(cover.position));
        o.setRotation(cover.rotation);
        const platform::Sprite* picture = assets.sprite("tracks", stem(cover.picture));
        // The scale is the wanted size divided by the picture's own size: a picture 2 units wide
        // that should cover 5 gets 2.5. A missing or empty picture keeps the default scale, which
        // avoids the null pointer and a division by zero.
        if (picture != nullptr && picture->size().x > 0.0f && picture->size().y > 0.0f) {
            o.setLocalScale(
                {cover.size.x / picture->size().x, cover.size.y / picture->size().y, 1.0f});
        }
        auto& deck = o.add<platform::SpriteRenderer>();
        deck.setSprite(picture);
        deck.setDrawOrder(coverDrawOrder);
        // The mask uses the same picture on the same object, so it has exactly the shape and place
        // of the visible deck.
        o.add<platform::SpriteMask>().setSprite(picture);
    }
}

void buildSensors(platform::Object& container, const TrackData& data)
{
    for (const TrackSensor& s : data.sensors) {
        platform::Object& sensor = container.addChild(s.name);
        sensor.setTag("planeRouteSensor");
        sensor.setLayer(s.layer);
        const platform::Vec2 left{s.left.x, s.left.y};
        const platform::Vec2 right{s.right.x, s.right.y};
        // Pointing from the left end to the right end lays the box's x axis across the road and
        // its y axis along it. Ends at (-1, 0) and (1, 0) give a box 2 wide at angle 0, with
        // sensorDepth running up the road.
        const platform::Vec2 span = right - left;
        const platform::Vec2 mid = (left + right) * 0.5f;
        sensor.setPosition({mid.x, mid.y, 0.0f});
        sensor.setRotation(std::atan2(span.y, span.x) * platform::radToDeg);
        auto& box = sensor.add<platform::BoxCollider2D>();
        box.setSize({span.length(), data.sensorDepth});
        // A trigger reports riders passing through without stopping them.
        box.setTrigger(true);
        auto& route = sensor.add<race::RouteSensorManager>();
        // The aim markers are separate from the trigger box, so moving them changes where riders
        // steer but not where the sensor is entered. They are placed after the sensor itself has
        // been moved and turned.
        route.leftSideObj = &sensor.addChild("left");
        route.leftSideObj->setPosition(at(s.aimLeft));
        route.rightSideObj = &sensor.addChild("right");
        route.rightSideObj->setPosition(at(s.aimRight));
    }
}

void buildBarriers(platform::Object& container, const TrackData& data)
{
    int i = 0;
    for (const TrackBarrier& b : data.barriers) {
        platform::Object& band = container.addChild("band" + std::to_string(i++));
        band.setTag(b.tag);
        band.setLayer(b.layer);
        std::vector<platform::Vec2> points;
        points.reserve(b.points.size());
        for (const TrackPoint& p : b.points) {
            points.push_back({p.x, p.y});
        }
        auto& edge = band.add<platform::EdgeCollider2D>();
        edge.setPoints(std::move(points), b.closed);
        // Without friction a rider that touches the wall slides along it instead of being slowed
        // by rubbing.
        edge.setFriction(0.0f);
    }
}

// Only position, rotation and scale reach the object; the marker's `room` is not carried over.
platform::Object* marker(platform::Object& markers, const char* name, const TrackMarker& m)
{
    platform::Object& o = markers.addChild(name);
    o.setPosition(at(m.position));
    o.setRotation(m.rotation);
    o.setLocalScale({m.scale, m.scale, m.scale});
    return &o;
}

// The data of an unavailable slot has empty lists and default markers, so its containers stay
// empty and its markers sit at the origin. `available` is what tells such a track from a real one.
platform::Object& buildTrack(platform::Object& parent, int index, const TrackData& data,
                             const platform::Assets& assets)
{
    platform::Object& track = parent.addChild("track" + std::to_string(index));
    track.setActive(false);
    auto& manager = track.add<race::TrackManager>();
    manager.available = data.available;
    buildImages(track, data, assets);

    platform::Object& sensors = track.addChild("sensors");
    buildSensors(sensors, data);
    manager.sensorsObj = &sensors;

    buildBarriers(track.addChild("bands"), data);

    platform::Object& grid = track.addChild("startingPlaces");
    // The numbers in the names follow the starting order, so "place0" is the front of the grid.
    int place = 0;
    for (const TrackStartingPlace& p : data.startingPlaces) {
        platform::Object& o = grid.addChild("place" + std::to_string(place++));
        o.setPosition(at(p.position));
        o.setRotation(p.rotation);
    }
    manager.startingPlacesObj = &grid;

    platform::Object& markers = track.addChild("markers");
    manager.posLapNrInfo = marker(markers, "posLapNrInfo", data.posLapNrInfo);
    manager.posPositionNrInfo = marker(markers, "posPositionNrInfo", data.posPositionNrInfo);
    manager.posRaceTimeInfo = marker(markers, "posRaceTimeInfo", data.posRaceTimeInfo);
    manager.posLapTimeInfo = marker(markers, "posLapTimeInfo", data.posLapTimeInfo);
    manager.posCountingDown = marker(markers, "posCountingDown", data.posCountingDown);
    manager.posMetaParticleEffectLeft =
        marker(markers, "posMetaParticleEffectLeft", data.posMetaParticleEffectLeft);
    manager.posMetaParticleEffectRight =
        marker(markers, "posMetaParticleEffectRight", data.posMetaParticleEffectRight);
    manager.posMetaCamera = marker(markers, "posMetaCamera", data.posMetaCamera);
    return track;
}

} // namespace

TrackSceneParts buildTracks(platform::Scene& scene, const platform::Assets& assets,
                            const std::vector<TrackData>& tracks)
{
    for (int a = 0; a < 16; ++a) {
        // Starting at `a` visits each pair once, including a layer with itself. That is enough
        // because layersCollide gives the same answer either way round.
        for (int b = a; b < 16; ++b) {
            scene.physics().setLayerCollision(a, b, layersCollide(a, b));
        }
    }

    TrackSceneParts parts;
    parts.tracksAllObj = &scene.root().addChild("tracksAll");
    // The index in the list names the object and fixes its place in `parts.tracks`, so both stay
    // in step with the data.
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        parts.tracks.push_back(
            &buildTrack(*parts.tracksAllObj, static_cast<int>(index), tracks[index], assets));
    }
    return parts;
}

} // namespace scene
