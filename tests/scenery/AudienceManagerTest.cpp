/*
 * Builds crowds with AudienceManager::makeFans for a level, a track index and the riders, then
 * inspects the fans and the grandpa it leaves under the audience object. Track 0 is laid out in
 * rows, while tracks 1 and 2 take their places from the small tables set in SetUp. The level
 * governs both how likely a place is to be filled and how many colours appear. The fan list can be
 * read right after makeFans, but removed children leave the scene only when a frame runs, so tests
 * that count children call endFrame first.
 */
#include "SceneryTestSheets.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "scenery/AudienceManager.hpp"
#include "scenery/BananasTypesFans.hpp"
#include "scenery/GrandpaManager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

using scenery::AudienceManager;
using scenery::BananasTypesFans;
using scenery::FanPlace;

constexpr float frameDt = 1.0f / 60.0f;

/// Degrees a fan is turned by for the quaternion value q of the placement rules.
float turnOf(float q)
{
    // A rotation given as q turns the fan by 2 * atan(q): q = 1 gives 90 degrees and q = 0.5 gives
    // 53.13, so the turn does not grow in proportion to q.
    return 2.0f * std::atan(q) * platform::radToDeg;
}

/// One track's audience with plain templates, the fan sheet and two small tables.
class Audience : public ::testing::Test {
  protected:
    // As the first member it is built before the scene and destroyed after it, so it covers the
    // fixture's whole life.
    platform::LogQuiet quiet;
    void SetUp() override
    {
        // A fixed seed makes the crowds repeatable, which the tests with counted shares and
        // colours rely on.
        context.random.seed(7);
        // Sprites are matched to colours by name, so these must agree with the BananasTypesFans
        // tables, including Grey for the big fan and Gray for the small one.
        fans = scenerytest::sheetOf(
            "fans", {"fanBigYellow", "fanBigGreen", "fanBigRed", "fanBigBrown", "fanBigAqua",
                     "fanBigDarkBrown", "fanBigViolet", "fanBigGrey", "fanSmallYellow",
                     "fanSmallGreen", "fanSmallRed", "fanSmallBrown", "fanSmallAqua",
                     "fanSmallDarkBrown", "fanSmallViolet", "fanSmallGray"});
        platform::Object& track = scene.root().addChild("track");
        audience = &track.addChild("audience").add<AudienceManager>();
        // The manager gets a bare pointer; the fixture keeps the sheet alive.
        audience->fansAtlas = fans.get();
        const platform::Template fan = [](platform::Object& root) {
            // An order of -5 occurs in none of the tables, so a test can tell a kept template
            // order from one set by a place.
            root.add<platform::SpriteRenderer>().setDrawOrder(-5);
        };
        audience->fanBigPre = fan;
        audience->fanSmallPre = fan;
        audience->grandpaPre = [](platform::Object& root) {
            root.setLocalRotation(-5.0f);
            root.add<scenery::GrandpaManager>();
        };
        // Track index 1: three small places and a big one; index 2: two places.
        audience->fansTrack2Places = {{1, -2.617f, 0.1f, -3.364f, 0.05f, -75.0f, 5.0f, 2},
                                      {1, 0.764f, 0.1f, 0.9f, 0.05f, -90.0f, 5.0f, 0},
                                      {1, 3.78f, 0.1f, 4.45f, 0.05f, 137.5f, 5.0f, 0},
                                      {0, -0.3f, 0.1f, -6.4f, 0.05f, 0.0f, 5.0f, 0}};
        audience->fansTrack3Places = {{1, 2.38f, 0.025f, -0.175f, 0.025f, 50.0f, 2.5f, 2},
                                      {1, 1.51f, 0.025f, 5.534f, 0.025f, 360.0f, 1.5f, 0}};
        // With two riders the last index is 1, which the grandpa test expects as both the rider he
        // follows and his target.
        riders = {&scene.root().addChild("rider0"), &scene.root().addChild("rider1")};
    }

    /// Applies the destroys of the frame.
    void endFrame() { scene.runFrame(frameDt); }

    /// Children of the audience object with that name (destroyed ones are gone after a frame).
    int childrenNamed(const std::string& name) const
    {
        int n = 0;
        for (const auto& c : audience->object().children()) {
            n += c->name() == name ? 1 : 0;
        }
        return n;
    }

    static std::string spriteOf(const platform::Object* fan)
    {
        // Expects a fan that already has a renderer with a sprite; nothing is checked for null
        // here.
        return fan->get<platform::SpriteRenderer>()->sprite()->name();
    }

    /// The colour type of a fan's sprite, from the fan tables.
    static int colourOf(const platform::Object* fan)
    {
        const std::string name = spriteOf(fan);
        for (int t = 0; t < 8; ++t) {
            if (BananasTypesFans::getFanBigName(t) == name ||
                BananasTypesFans::getFanSmallName(t) == name) {
                return t;
            }
        }
        // A sprite found in neither table gives -1, which the colour test catches because its
        // lowest colour must be 0.
        return -1;
    }

    // The scene is constructed from the context, so the context has to be declared first.
    platform::EngineContext context;
    platform::Scene scene{context};
    std::unique_ptr<platform::SpriteSheet> fans;
    AudienceManager* audience = nullptr;
    std::vector<platform::Object*> riders;
};

TEST_F(Audience, FromLevelHundredEveryPlaceIsFilledAndTheBeachKeepsItsGap)
{
    for (int level : {100, 250}) {
        // No frame runs between these calls, so the list itself must drop the former crowd at once
        // for the sizes to match.
        audience->makeFans(level, 1, riders);
        EXPECT_EQ(audience->getFansList().size(), audience->fansTrack2Places.size()) << level;
        audience->makeFans(level, 2, riders);
        EXPECT_EQ(audience->getFansList().size(), audience->fansTrack3Places.size()) << level;
    }

    audience->makeFans(100, 0, riders);
    int bottom = 0;
    int right = 0;
    int left = 0;
    for (const platform::Object* fan : audience->getFansList()) {
        const platform::Vec3 p = fan->position();
        // Sorts the fans by position: the bottom row lies within 0.025 of y = -6, and the rest
        // belong to the right or left row by the sign of x.
        if (p.y < -5.5f) {
            ++bottom;
            EXPECT_EQ(fan->name(), "fanBig");
            EXPECT_GE(p.y, -6.025f);
            EXPECT_LE(p.y, -5.975f);
            // The bottom row leans gently with x: at x = 3.4, q is 0.1 and the turn is about 11.4
            // degrees.
            EXPECT_NEAR(fan->localRotation(), turnOf(p.x / 34.0f), 1e-3f);
        } else if (p.x > 0.0f) {
            ++right;
            EXPECT_EQ(fan->name(), "fanSmall");
            // The right row leaves y from -2 to 1 free.
            EXPECT_TRUE(p.y > 1.0f || p.y < -2.0f) << "a kid in the gap at y " << p.y;
            EXPECT_NEAR(fan->localRotation(), turnOf(1.0f + p.y / 10.0f), 1e-3f);
        } else {
            ++left;
            EXPECT_EQ(fan->name(), "fanSmall");
            // The left row mirrors the right one: at y = 0, q is -1 and the turn is -90 degrees.
            EXPECT_NEAR(fan->localRotation(), turnOf(-1.0f - p.y / 10.0f), 1e-3f);
        }
        // The rows keep the template's drawing order.
        EXPECT_EQ(fan->get<platform::SpriteRenderer>()->drawOrder(), -5);
    }
    // Steps of 0.4 to 0.5 along 6.8 units, and of 0.4 to 0.6 along 10 units.
    EXPECT_GE(bottom, 14);
    // The bounds follow from the steps: 6.8 / 0.5 = 13.6 needs at least 14 fans, and 6.8 / 0.4 =
    // 17 allows at most 17. For the left row, 10 / 0.6 rounds up to 17 and 10 / 0.4 is 25.
    EXPECT_LE(bottom, 17);
    EXPECT_GE(left, 17);
    EXPECT_LE(left, 25);
    EXPECT_GE(right, 10);
    // The gap takes 3 of the 10 units, so the right row must come out shorter than the left.
    EXPECT_LT(right, left);
}

TEST_F(Audience, EachPlaceIsFilledWithTheLevelsChance)
{
    struct Case {
        int level;
        double low;
        double high;
    };
    // 4 places x 500 crowds = 2000 draws per level.
    for (const Case& c : {Case{1, 0.0, 0.025}, Case{30, 0.26, 0.34}, Case{80, 0.76, 0.84}}) {
        // The share should be about the level in percent: level 30 expects 600 of 2000 places, and
        // its limits of 0.26 and 0.34 allow 520 to 680. That leaves room for chance without
        // letting a wrong rate through.
        int filled = 0;
        for (int i = 0; i < 500; ++i) {
            audience->makeFans(c.level, 1, riders);
            filled += static_cast<int>(audience->getFansList().size());
            // Applies the removals after each crowd, so that old fans do not pile up over 500
            // rounds.
            endFrame();
        }
        const double share = filled / 2000.0;
        EXPECT_GE(share, c.low) << "level " << c.level;
        EXPECT_LE(share, c.high) << "level " << c.level;
    }
}

TEST_F(Audience, TheLevelDecidesTheFanColours)
{
    struct Case {
        int level;
        int range;
    };
    // The expected ranges fit 2 + level / 10 in whole numbers, with 8 as the top: 19 gives 3, 57
    // gives 7, 60 gives 8, and 100 stays at 8.
    for (const Case& c : {Case{1, 2}, Case{9, 2}, Case{10, 3}, Case{19, 3}, Case{57, 7},
                          Case{60, 8}, Case{100, 8}}) {
        std::set<int> seen;
        int fansSeen = 0;
        // Counts fans, not crowds, because the size of a crowd varies; the loop ends only if
        // makeFans keeps bringing fans.
        while (fansSeen < 400) {
            audience->makeFans(c.level, 0, riders);
            EXPECT_EQ(audience->getTypeFansRange(), c.range) << c.level;
            for (const platform::Object* fan : audience->getFansList()) {
                seen.insert(colourOf(fan));
                ++fansSeen;
            }
            endFrame();
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.range) << "level " << c.level;
        EXPECT_EQ(*seen.begin(), 0) << c.level;
        // The size, the lowest and the highest value together prove that every colour from 0 to
        // range - 1 came up and no other did.
        EXPECT_EQ(*seen.rbegin(), c.range - 1) << c.level;
    }
}

TEST_F(Audience, TablePlacesTurnTheFanWithinTheirSpreadAndSetItsOrder)
{
    audience->fansTrack2Places = {{1, 1.0f, 0.0f, 2.0f, 0.0f, 90.0f, 0.0f, 4},
                                  {0, -1.0f, 0.0f, -2.0f, 0.0f, 45.0f, 0.0f, 0},
                                  {1, 0.5f, 0.0f, 0.5f, 0.0f, 360.0f, 0.0f, 0},
                                  {1, 0.0f, 0.1f, 0.0f, 0.05f, -90.0f, 5.0f, 2}};
    platform::LogCapture log;
    // Level 100 fills every place, so made[i] belongs to row i of the table. The first row reads:
    // 1 for a small fan, x 1 and y 2 with no spread, 90 for the turn with no spread, and drawing
    // order 4.
    audience->makeFans(100, 1, riders);
    const auto& made = audience->getFansList();
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[0]->name(), "fanSmall");
    EXPECT_EQ(made[1]->name(), "fanBig");
    EXPECT_NEAR(made[0]->localRotation(), 90.0f, 1e-3f);
    EXPECT_NEAR(made[1]->localRotation(), 53.130f, 1e-3f);
    // The table's angle is divided by 90 to get q: 45 gives 0.5 and 53.13 degrees, while 360 gives
    // 4 and 151.927 degrees, not a full turn.
    EXPECT_NEAR(made[2]->localRotation(), 151.927f, 1e-3f);
    EXPECT_EQ(made[0]->position(), (platform::Vec3{1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(made[0]->get<platform::SpriteRenderer>()->drawOrder(), 4);
    EXPECT_EQ(made[1]->get<platform::SpriteRenderer>()->drawOrder(), 0);
    EXPECT_EQ(made[3]->get<platform::SpriteRenderer>()->drawOrder(), 2);
    const platform::Vec3 p = made[3]->position();
    EXPECT_LE(std::abs(p.x), 0.1f);
    EXPECT_LE(std::abs(p.y), 0.05f);
    // The spread of 5 applies before the division, so q lies between -95 / 90 and -85 / 90, a turn
    // from about -93.1 to -86.7 degrees. The 1e-3 absorbs float rounding.
    EXPECT_GE(made[3]->localRotation(), turnOf(-95.0f / 90.0f) - 1e-3f);
    EXPECT_LE(made[3]->localRotation(), turnOf(-85.0f / 90.0f) + 1e-3f);
    EXPECT_TRUE(log.contains("audience _trackNr: 1"));
    EXPECT_TRUE(log.contains("makeOneFam tmpRotateZ: 1"));
    EXPECT_TRUE(log.contains("makeOneFam tmpRotateZ: 4"));
    for (const platform::Object* fan : made) {
        EXPECT_EQ(fan->parent(), &audience->object());
    }
}

TEST_F(Audience, MakingTheCrowdTwiceLeavesOneCrowdAndOneGrandpa)
{
    audience->makeFans(100, 2, riders);
    platform::Object* firstGrandpa = audience->getTmpGrandpa();
    ASSERT_NE(firstGrandpa, nullptr);
    audience->makeFans(100, 2, riders);
    // Both crowds were made within one frame; only after this are the first one's children gone
    // and the counts meaningful.
    endFrame();
    EXPECT_EQ(childrenNamed("grandpa"), 1);
    EXPECT_EQ(childrenNamed("fanSmall"), 2);
    ASSERT_NE(audience->getTmpGrandpa(), nullptr);
    EXPECT_EQ(audience->getTmpGrandpa()->parent(), &audience->object());

    // The grandpa watches the player, last of the field, and stands a little turned.
    const auto* grandpa = audience->getTmpGrandpa()->get<scenery::GrandpaManager>();
    EXPECT_EQ(grandpa->getBumniIndex(), 1);
    EXPECT_EQ(grandpa->getTargetIndex(), 1);
    // The template starts at -5 degrees, and the finished turn has to stay within 5 degrees either
    // way.
    EXPECT_GE(audience->getTmpGrandpa()->localRotation(), -5.0f);
    EXPECT_LE(audience->getTmpGrandpa()->localRotation(), 5.0f);

    audience->clearFansList();
    endFrame();
    EXPECT_EQ(audience->object().childCount(), 0u);
    EXPECT_EQ(audience->getTmpGrandpa(), nullptr);
}

TEST_F(Audience, AnUnknownTrackClearsTheCrowdAndMakesNothing)
{
    audience->makeFans(100, 0, riders);
    endFrame();
    // Makes sure there is a crowd to remove, since otherwise the empty result below would prove
    // nothing.
    ASSERT_GT(audience->object().childCount(), 0u);
    platform::LogCapture log;
    audience->makeFans(100, 3, riders);
    endFrame();
    EXPECT_TRUE(log.contains("audience _trackNr problem...."));
    EXPECT_TRUE(audience->getFansList().empty());
    EXPECT_EQ(audience->object().childCount(), 0u);
}

TEST_F(Audience, ClearingABeachCrowdRemovesOnlyTheFans)
{
    // A child that the manager did not make has to survive the clearing, so fans cannot be removed
    // by emptying the whole object.
    platform::Object& neighbour = audience->object().addChild("stand");
    audience->makeFans(100, 0, riders);
    // Track 0 has no grandpa, so clearFansList also has to work while that pointer is null.
    EXPECT_EQ(audience->getTmpGrandpa(), nullptr);
    audience->clearFansList();
    endFrame();
    ASSERT_EQ(audience->object().childCount(), 1u);
    EXPECT_EQ(&audience->object().child(0), &neighbour);
}

} // namespace
