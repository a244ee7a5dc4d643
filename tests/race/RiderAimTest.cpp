/*
 * Runs a table of sensor ends, skill, inertia and rotation through riderAim and compares the
 * point, the heading and the turn flags with worked values. No state passes between rows, because
 * each one supplies its own earlier turn.
 */
#include "race/RiderAim.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::Vec3;

// A computer rider's aim, worked out without a scene: the point across the sensor, the heading
// to it, and when the rider holds its (left) turn.
TEST(RiderAim, TurnsWhileTheAimLiesBehindItsLeftAndHoldsOnUntilTheAimComesAhead)
{
    // The fields down to heldBefore are inputs, apart from the name; point, heading, turn and held
    // are the expected results.
    struct Case {
        const char* name;
        Vec3 left, right;
        float skill, inertia;
        float rotation;
        bool heldBefore;
        Vec3 point;
        float heading;
        bool turn, held;
    };
    // The rider sits at the origin throughout, so a point's coordinates are also the direction to
    // it.
    const Vec3 o{0.0f, 0.0f, 0.0f};
    // Skill slides the point from left to right and is held between 0 and 1: 0.5 between (1, -1)
    // and (1, 1) gives (1, 0), and 2 gives (1, 1). Rows with equal ends fix the point whatever the
    // skill. The rows fit a new turn starting beyond 90 degrees plus the inertia: with 10, 135
    // starts one and 95 does not; with 50 the limit is 140, so 135 does not either. A turn already
    // held goes on at 95 and at 0, but lets go at 45.
    const Case cases[] = {
        {"dead ahead: ride straight",
         {1, -1, 0},
         {1, 1, 0},
         0.5f,
         10.0f,
         0.0f,
         false,
         {1, 0, 0},
         0.0f,
         false,
         false},
        {"dead ahead, a turn held: it goes on",
         {1, -1, 0},
         {1, 1, 0},
         0.5f,
         10.0f,
         0.0f,
         true,
         {1, 0, 0},
         0.0f,
         true,
         true},
        {"ahead on the left: a held turn lets go",
         {1, 1, 0},
         {1, 1, 0},
         0.5f,
         10.0f,
         0.0f,
         true,
         {1, 1, 0},
         45.0f,
         false,
         false},
        {"behind on the left: turn and hold",
         {-1, 1, 0},
         {-1, 1, 0},
         0.5f,
         10.0f,
         0.0f,
         false,
         {-1, 1, 0},
         135.0f,
         true,
         true},
        {"behind on the right: round the left too",
         {-1, -1, 0},
         {-1, -1, 0},
         0.5f,
         10.0f,
         0.0f,
         false,
         {-1, -1, 0},
         -135.0f,
         true,
         true},
        {"inside the inertia band: no new turn",
         {-0.08715574f, 0.9961947f, 0},
         {-0.08715574f, 0.9961947f, 0},
         0.5f,
         10.0f,
         0.0f,
         false,
         {-0.08715574f, 0.9961947f, 0},
         95.0f,
         false,
         false},
        {"inside the inertia band: a held turn goes on",
         {-0.08715574f, 0.9961947f, 0},
         {-0.08715574f, 0.9961947f, 0},
         0.5f,
         10.0f,
         0.0f,
         true,
         {-0.08715574f, 0.9961947f, 0},
         95.0f,
         true,
         true},
        {"skill past 1 keeps to the right end",
         {1, -1, 0},
         {1, 1, 0},
         2.0f,
         10.0f,
         0.0f,
         false,
         {1, 1, 0},
         45.0f,
         false,
         false},
        {"skill below 0 keeps to the left end",
         {1, -1, 0},
         {1, 1, 0},
         -1.0f,
         10.0f,
         0.0f,
         false,
         {1, -1, 0},
         -45.0f,
         false,
         false},
        {"the heading counts from the rider's own",
         {-1, -1, 0},
         {-1, -1, 0},
         0.5f,
         10.0f,
         90.0f,
         false,
         {-1, -1, 0},
         -135.0f,
         true,
         true},
        {"a wide inertia lets a near-behind aim be",
         {-1, 1, 0},
         {-1, 1, 0},
         0.5f,
         50.0f,
         0.0f,
         false,
         {-1, 1, 0},
         135.0f,
         false,
         false},
    };
    for (const Case& c : cases) {
        const race::RiderAim aim =
            race::riderAim(c.left, c.right, c.skill, c.inertia, o, c.rotation, c.heldBefore);
        EXPECT_FLOAT_EQ(aim.point.x, c.point.x) << c.name;
        EXPECT_FLOAT_EQ(aim.point.y, c.point.y) << c.name;
        // The heading is the direction in the world: (-1, -1) gives -135 at a rotation of 90 just
        // as at 0. The tolerance covers angles worked out from rounded coordinates, such as the
        // cosine and sine of 95 degrees.
        EXPECT_NEAR(aim.heading, c.heading, 1e-3f) << c.name;
        // The two flags agree in every row, but each is checked, as a turn that is made and not
        // held would be lost on the next call.
        EXPECT_EQ(aim.turn, c.turn) << c.name;
        EXPECT_EQ(aim.turnHeld, c.held) << c.name;
    }
}

} // namespace
