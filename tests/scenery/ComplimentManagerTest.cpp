#include "scenery/ComplimentManager.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/core/Scene.hpp"
#include "race/RaceInterfaceManager.hpp"

#include <gtest/gtest.h>

#include <array>

namespace {

using scenery::ComplimentManager;

constexpr float frameDt = 1.0f / 60.0f;

/// The race screen's compliment object with its animator and four hidden lines, started.
class Compliments : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Only the race screen's link to its compliment object is used here, so its manager
        // stays on an object that never starts.
        platform::Object& screen = scene.root().addChild("raceInterface");
        screenMgr = &screen.add<race::RaceInterfaceManager>();
        screen.setActive(false);
        platform::Object& holder = scene.root().addChild("compliment");
        animator = &holder.add<platform::Animator>();
        compliments = &holder.add<ComplimentManager>();
        const std::array<const char*, 4> names{"c1a", "c1b", "c2a", "c2b"};
        for (std::size_t i = 0; i < names.size(); ++i) {
            lines[i] = &holder.addChild(names[i]);
            lines[i]->setActive(false);
        }
        compliments->compliment01text01Obj = lines[0];
        compliments->compliment01text02Obj = lines[1];
        compliments->compliment02text01Obj = lines[2];
        compliments->compliment02text02Obj = lines[3];
        screenMgr->complimentObj = &holder;
        scene.runFrame(frameDt);
    }

    /// A race on `track`: the counters reset as the race screen is shown.
    void startRace(int track)
    {
        ComplimentManager::resetCollisionCounter(track, screenMgr->getComplimentObj());
    }

    /// The player's rider enters its target sensor of a track of `n` sensors: its target
    /// becomes the next one, 0 after the last. Returns the new target.
    int pass(int n, int& target)
    {
        target = target + 1 > n - 1 ? 0 : target + 1;
        ComplimentManager::checkSensor(n, target);
        return target;
    }

    bool compliment1() const { return animator->getBool("compliment01FL"); }
    bool compliment2() const { return animator->getBool("compliment02FL"); }

    platform::EngineContext context;
    platform::Scene scene{context};
    race::RaceInterfaceManager* screenMgr = nullptr;
    platform::Animator* animator = nullptr;
    ComplimentManager* compliments = nullptr;
    std::array<platform::Object*, 4> lines{};
};

TEST_F(Compliments, ACleanLapOfTwentySensorsPraisesAtTheNextCrossingOfTheLine)
{
    startRace(0);
    int target = 0; // the riders start behind the line, heading for sensor 0
    pass(20, target);
    EXPECT_EQ(ComplimentManager::getSensorNoCollisionCount(), 1);
    for (int i = 0; i < 19; ++i) {
        pass(20, target);
    }
    EXPECT_EQ(target, 0);
    EXPECT_EQ(ComplimentManager::getSensorNoCollisionCount(), 20);
    EXPECT_FALSE(compliment1());

    pass(20, target); // sensor 0 again, one clean lap later: 21 sensors without a touch
    EXPECT_TRUE(compliment1());
    EXPECT_EQ(ComplimentManager::getSensorNoCollisionCount(), 1);

    // The clip ends; the next praise needs another whole clean lap.
    compliments->animatorComplimet01End();
    for (int i = 0; i < 19; ++i) {
        pass(20, target);
    }
    EXPECT_FALSE(compliment1());
    pass(20, target);
    EXPECT_TRUE(compliment1());
}

TEST_F(Compliments, AnyContactStartsTheCleanRunOverAndCountsByTag)
{
    struct Case {
        const char* tag;
        int bands;
        int opponents;
    };
    const Case cases[] = {
        {"band", 1, 0}, {"opponent", 0, 1}, {"planeRouteSensor", 0, 0}, {"", 0, 0}};
    for (const Case& c : cases) {
        startRace(0);
        int target = 0;
        for (int i = 0; i < 15; ++i) {
            pass(20, target);
        }
        ComplimentManager::addHwMnCollision(c.tag);
        EXPECT_EQ(ComplimentManager::getSensorNoCollisionCount(), 0) << c.tag;
        EXPECT_EQ(ComplimentManager::getSensorLastColl(), 15) << c.tag;
        EXPECT_EQ(ComplimentManager::getCollHwMnBands(), c.bands) << c.tag;
        EXPECT_EQ(ComplimentManager::getCollHwMnOpponents(), c.opponents) << c.tag;
        // Without the contact this crossing of the line would end a clean lap.
        for (int i = 0; i < 6; ++i) {
            pass(20, target);
        }
        EXPECT_EQ(target, 1);
        EXPECT_FALSE(compliment1()) << c.tag;
        for (int i = 0; i < 20; ++i) {
            pass(20, target);
        }
        EXPECT_TRUE(compliment1()) << c.tag;
        compliments->animatorComplimet01End();
    }
}

TEST_F(Compliments, EnteringTheSameSensorTwiceCountsOnce)
{
    startRace(0);
    int target = 0;
    pass(20, target);
    pass(20, target);
    ComplimentManager::checkSensor(20, target); // a second entry keeps the target
    ComplimentManager::checkSensor(20, target);
    EXPECT_EQ(ComplimentManager::getSensorNoCollisionCount(), 2);
    EXPECT_EQ(ComplimentManager::getSensorNr(), 2);
    EXPECT_EQ(ComplimentManager::getSensorLastNr(), 1);
}

TEST_F(Compliments, TheSecondComplimentPlaysOnlyOnTheLogTrack)
{
    for (int track : {0, 1, 2}) {
        startRace(track);
        int target = 0;
        // Start line (target 1), then five clean sensors up to the move from target 6 to 7.
        for (int i = 0; i < 7; ++i) {
            pass(30, target);
        }
        EXPECT_EQ(target, 7);
        EXPECT_EQ(compliment2(), track == 1) << "track " << track;
        compliments->animatorComplimet02End();
    }
}

TEST_F(Compliments, TheSecondComplimentNeedsFiveCleanSensorsBeforeTargetSeven)
{
    startRace(1);
    int target = 0;
    for (int i = 0; i < 3; ++i) {
        pass(30, target);
    }
    ComplimentManager::addHwMnCollision("band"); // at target 3: only 4 clean sensors to 7
    for (int i = 0; i < 4; ++i) {
        pass(30, target);
    }
    EXPECT_EQ(target, 7);
    EXPECT_FALSE(compliment2());
}

TEST_F(Compliments, ResetAtTheRaceStartStopsTheComplimentsAndHidesTheirLines)
{
    startRace(1);
    ComplimentManager::animatorComplimet01Start();
    ComplimentManager::animatorComplimet02Start();
    scene.runFrame(frameDt);
    for (platform::Object* line : lines) {
        line->setActive(true);
    }
    compliments->object().setActive(false);

    startRace(1);
    EXPECT_TRUE(compliments->object().activeSelf());
    EXPECT_FALSE(compliment1());
    EXPECT_FALSE(compliment2());
    for (platform::Object* line : lines) {
        EXPECT_FALSE(line->activeSelf()) << line->name();
    }
    EXPECT_EQ(ComplimentManager::getSensorLastNr(), -1);
    EXPECT_EQ(ComplimentManager::getSensorNr(), 0);
}

} // namespace
