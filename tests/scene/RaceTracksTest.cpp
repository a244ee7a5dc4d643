/*
 * Checks that the built scene agrees with the track data files and that the field is made up as
 * the race needs it. The first test loads each data file again and compares it, entry by entry,
 * with the objects the fixture's constructor built, so it needs no race. The second asks the
 * physics world which layers collide, and the third starts a race and inspects the riders it
 * created.
 */
#include "engine/audio/AudioListener.hpp"
#include "engine/core/Object.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/EdgeCollider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteMask.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "race/EnemyManager4.hpp"
#include "race/GameMngr.hpp"
#include "race/RouteSensorManager.hpp"
#include "race/TrackManager.hpp"
#include "scene/RaceSceneFixture.hpp"
#include "scene/TrackData.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using platform::Object;
using racescene::RaceScene;

using RaceTracks = RaceScene;

// The data lists and the built children are matched by index, so the order of sensors and barriers
// counts as well as their content.
TEST_F(RaceTracks, EveryTrackIsBuiltFromItsDataFileInTrackOrder)
{
    ASSERT_EQ(refs.tracks.size(), 3u);
    for (std::size_t t = 0; t < refs.tracks.size(); ++t) {
        const auto loaded = scene::loadTrackData(
            std::string(BANANA_SOURCE_DIR) + "/assets/tracks/track" + std::to_string(t) + ".json");
        // Stops the test on a failed load, because the next line dereferences the data.
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        const scene::TrackData& data = *loaded.data;
        Object& track = *refs.tracks[t];
        EXPECT_EQ(track.name(), "track" + std::to_string(t));
        // A track's place under the common parent must equal its number, the same number the data
        // file's name and `refs.tracks` use.
        EXPECT_EQ(&refs.tracksAllObj->child(t), &track);
        EXPECT_FALSE(track.activeSelf()) << "tracks wait switched off for their race";

        auto* road = track.find("images/roadFacture")->get<platform::SpriteRenderer>();
        ASSERT_NE(road->sprite(), nullptr);
        EXPECT_EQ(road->sprite()->name(), "track" + std::to_string(t) + "_road");

        Object& sensors = *track.findChild("sensors");
        // The counts are asserted first, so that the loop below can index both lists with the same
        // `i`.
        ASSERT_EQ(sensors.childCount(), data.sensors.size());
        for (std::size_t i = 0; i < data.sensors.size(); ++i) {
            Object& s = sensors.child(i);
            EXPECT_EQ(s.name(), data.sensors[i].name);
            EXPECT_EQ(s.tag(), "planeRouteSensor");
            EXPECT_EQ(s.layer(), data.sensors[i].layer);
            auto* box = s.get<platform::BoxCollider2D>();
            ASSERT_NE(box, nullptr);
            // A trigger reports riders passing through without stopping them; a solid box here
            // would wall off the road.
            EXPECT_TRUE(box->isTrigger());
            auto* route = s.get<race::RouteSensorManager>();
            ASSERT_NE(route, nullptr);
            // The end markers riders aim between, a little down the road, in the riding lane.
            EXPECT_NEAR(route->leftSideObj->position().x, data.sensors[i].aimLeft.x, 1e-4f);
            EXPECT_NEAR(route->leftSideObj->position().y, data.sensors[i].aimLeft.y, 1e-4f);
            EXPECT_NEAR(route->rightSideObj->position().x, data.sensors[i].aimRight.x, 1e-4f);
            EXPECT_NEAR(route->rightSideObj->position().y, data.sensors[i].aimRight.y, 1e-4f);
            // The trigger area still spans the road from wall to wall.
            EXPECT_NEAR(s.position().x, (data.sensors[i].left.x + data.sensors[i].right.x) / 2,
                        1e-4f);
            // The box is as wide as the distance between the two road edges, whatever way the road
            // runs: edges at (0, 0) and (3, 4) need a width of 5. Its position, checked above, is
            // halfway between them.
            const float span = std::hypot(data.sensors[i].right.x - data.sensors[i].left.x,
                                          data.sensors[i].right.y - data.sensors[i].left.y);
            EXPECT_NEAR(box->size().x, span, 1e-4f);
        }

        Object& bands = *track.findChild("bands");
        ASSERT_EQ(bands.childCount(), data.barriers.size());
        for (std::size_t i = 0; i < data.barriers.size(); ++i) {
            EXPECT_EQ(bands.child(i).tag(), "band");
            // The barrier's layer comes from the data, because it decides which riders the barrier
            // can stop where the road crosses itself.
            EXPECT_EQ(bands.child(i).layer(), data.barriers[i].layer);
            auto* edge = bands.child(i).get<platform::EdgeCollider2D>();
            ASSERT_NE(edge, nullptr);
            // A closed barrier joins its last point to its first; losing the flag would leave a
            // gap there.
            EXPECT_EQ(edge->loop(), data.barriers[i].closed);
        }

        auto* manager = track.get<race::TrackManager>();
        // No race has been loaded on this track, so the starting places are set here before they
        // are read.
        manager->setStartingPlaces();
        // The largest field is eleven, ten computer riders at level 10 and the player, and each
        // needs a place of its own.
        ASSERT_GE(manager->getStartingPlaces().size(), 11u);
        EXPECT_NEAR(manager->getStartingPlaces()[0].x, data.startingPlaces[0].position.x, 1e-4f);
        EXPECT_FLOAT_EQ(manager->getStartingPlacesRotation()[0], data.startingPlaces[0].rotation);
        EXPECT_NEAR(manager->posCountingDown->position().y, data.posCountingDown.position.y, 1e-4f);

        // Every cover named in the data needs an object of that name under `images`, with a mask
        // that has a sprite; a mask without one has no shape to work with.
        for (const scene::TrackCover& cover : data.covers) {
            Object* deck = track.find("images/" + cover.name);
            ASSERT_NE(deck, nullptr) << cover.name;
            ASSERT_NE(deck->get<platform::SpriteMask>(), nullptr);
            EXPECT_NE(deck->get<platform::SpriteMask>()->sprite(), nullptr);
        }
    }
}

TEST_F(RaceTracks, RidersUnderABridgeAndOnItPassEachOther)
{
    platform::PhysicsWorld& physics = scene->physics();
    // Riders on layer 8 must pass those on 9 and 10, while 9 and 10 still bump into each other.
    // Layer 0 meets layer 8 and itself, so what lies on it is not passed through by riders on 8.
    // The pairs are asked with the smaller number first and last, as the order should not matter.
    EXPECT_FALSE(physics.layersCollide(8, 9));
    EXPECT_FALSE(physics.layersCollide(10, 8));
    EXPECT_TRUE(physics.layersCollide(0, 8));
    EXPECT_TRUE(physics.layersCollide(9, 10));
    EXPECT_TRUE(physics.layersCollide(0, 0));
}

TEST_F(RaceTracks, RidersAreMadeFromTheTemplateWithTheirPartsAndNamedByStartingNumber)
{
    startRace(1, 4);
    frame();
    const auto& field = refs.gameMngr->getOpponents();
    // Level 4 gives four computer riders plus the player.
    ASSERT_EQ(field.size(), 5u);
    for (std::size_t i = 0; i < field.size(); ++i) {
        Object& rider = *field[i];
        EXPECT_EQ(rider.name(), "rider" + std::to_string(i));
        // Searching the whole scene by name must lead to this very rider, so no other object found
        // earlier may carry the same name.
        EXPECT_EQ(scene->find("rider" + std::to_string(i)), &rider);
        EXPECT_EQ(rider.tag(), "opponent");
        auto* body = rider.get<platform::Rigidbody2D>();
        ASSERT_NE(body, nullptr);
        // The track is seen from above, so gravity would pull every rider towards the bottom of
        // the picture.
        EXPECT_EQ(body->gravityScale(), 0.0f);
        // With no drag a rider would coast on at full speed once nothing pushed it.
        EXPECT_GT(body->linearDrag(), 0.0f);
        for (const char* part :
             {"rearWheelsLeft", "rearWheelsRight", "particleDust", "particleCollision",
              "audioMotor", "audioCollision", "audioListener"}) {
            EXPECT_NE(rider.findChild(part), nullptr) << part;
        }
        // The player's rider is the last in the list: with five riders, index 4.
        const bool player = i + 1 == field.size();
        EXPECT_EQ(rider.findChild("audioListener")->get<platform::AudioListener>()->enabled(),
                  player)
            << "only the player's rider hears the race";
        // The sprite tells the player apart from the field: yellow for the last rider, green for
        // all the others.
        EXPECT_EQ(rider.get<race::EnemyManager4>()->getShownSprite()->name(),
                  player ? "YellowNeutralBanan" : "GreenNeutralBanan");
    }
}

} // namespace
