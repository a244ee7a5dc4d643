/*
 * Drives AdvManager with a hand-operated advertising service and checks when a video comes up and
 * what its result changes. Each race start lowers a stored counter and tries a video once it is
 * below 0; two buttons ask for one directly. While a video is up the time scale is 0, and its
 * result restores the time, sets the counter for the next wait and pays out where money was
 * offered. The service keeps the result callback until a test calls answer(), so the state during
 * a video can be inspected as well.
 */
#include "race/AdvManager.hpp"
#include "engine/ads/AdService.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Scene.hpp"
#include "engine/store/MemoryStore.hpp"
#include "playerdata/PlayerData.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using platform::AdResult;

/// An advertising service the test drives by hand: it records every show and answers when told.
class ManualAds : public platform::AdService {
  public:
    // An unanswered callback makes the service unready, so only one video is offered at a time.
    bool isReady() const override { return ready && !waiting; }
    void show(const std::string& placement, platform::AdResultCallback onResult) override
    {
        placements.push_back(placement);
        // Kept rather than called, so the video lasts until answer() or cancel().
        waiting = std::move(onResult);
    }
    void update(platform::Scene&) override {}
    bool isShowing() const override { return static_cast<bool>(waiting); }
    // Drops the callback without calling it, so whoever asked for the video hears no result.
    void cancel() override { waiting = nullptr; }

    /// The shown video ends with `result`.
    void answer(AdResult result)
    {
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_TRUE(waiting) << "no video was shown";
        // The callback is moved out and the member cleared before the call. The service is then
        // already idle when the result arrives, and a callback that shows another video can store
        // a new one without having it erased.
        platform::AdResultCallback deliver = std::move(waiting);
        waiting = nullptr;
        deliver(result);
    }

    bool ready = true;
    std::vector<std::string> placements;
    platform::AdResultCallback waiting;
};

/// The player data and the rewarded videos in a scene of their own, started.
struct Videos : ::testing::Test {
    Videos()
    {
        context.store = &store;
        context.ads = &ads;
        // The optional delays building the scene until the context holds the store and the
        // service.
        scene.emplace(context);
        platform::Object& holder = scene->root().addChild("playerData");
        data = &holder.add<playerdata::PlayerData>();
        adv = &scene->root().addChild("Advertisement").add<race::AdvManager>();
        adv->playerDataObj = &holder;
        scene->runFrame(1.0f / 60.0f);
    }
    int shows() const { return static_cast<int>(ads.placements.size()); }
    float timeScale() { return scene->time().timeScale; }

    platform::MemoryStore store;
    ManualAds ads;
    platform::EngineContext context;
    // Declared after the store, service and context, so the scene and the components in it are
    // destroyed first.
    std::optional<platform::Scene> scene;
    playerdata::PlayerData* data = nullptr;
    race::AdvManager* adv = nullptr;
    // Members are built before the constructor body runs, so messages logged during the setup are
    // captured too.
    platform::LogCapture log;
};

TEST_F(Videos, AFreshCounterOfSevenPlaysTheFirstVideoAtTheEighthRaceStart)
{
    EXPECT_EQ(data->getAdvCnt(), 7);
    // Seven starts bring the counter from 7 to 0, and 0 is not yet low enough. The eighth lowers
    // it to -1 and plays.
    for (int start = 1; start <= 7; ++start) {
        adv->checkAdv();
        EXPECT_EQ(data->getAdvCnt(), 7 - start);
        EXPECT_EQ(shows(), 0) << "race start " << start;
        EXPECT_EQ(timeScale(), 1.0f);
    }
    adv->checkAdv();
    EXPECT_EQ(shows(), 1);
    EXPECT_EQ(ads.placements[0], "") << "the game names no placement";
    EXPECT_EQ(data->getAdvCnt(), -1);
    EXPECT_EQ(timeScale(), 0.0f) << "the race and every timed step stand still under the video";
    // The log shows the counter as it was before the eighth start lowered it.
    EXPECT_TRUE(log.contains("playerData.getAdvCnt(): 0"));
}

TEST_F(Videos, ACounterOfNineSetFromOutsideBecomesMinusOneAndPlaysAtTheNextStart)
{
    // 9 is lowered to 8, and anything above 6 after lowering is replaced by -1, which plays at
    // once. The regular value 7 drops to 6 and so escapes this rule.
    data->setAdvCnt(9);
    adv->checkAdv();
    EXPECT_TRUE(log.contains("playerData.getAdvCnt(): 9"));
    EXPECT_EQ(data->getAdvCnt(), -1) << "8 is above 6";
    EXPECT_EQ(adv->getAdvCntField(), -1);
    EXPECT_EQ(shows(), 1);
}

TEST_F(Videos, WithNoVideoReadyEveryRaceStartTriesAgainAndNothingStops)
{
    ads.ready = false;
    data->setAdvCnt(0);
    for (int start = 1; start <= 3; ++start) {
        adv->checkAdv();
        // Without a video the counter is not reset, so it runs on through -1, -2 and -3, and each
        // of these starts tries again.
        EXPECT_EQ(data->getAdvCnt(), -start) << "the counter stays below 0 while no video is ready";
    }
    EXPECT_EQ(shows(), 0);
    EXPECT_EQ(timeScale(), 1.0f);

    std::vector<std::pair<bool, bool>> reports;
    const auto report = [&reports](bool on, bool paid) { reports.emplace_back(on, paid); };
    EXPECT_FALSE(adv->chackAdvBtnEndRaceIsReady(report));
    EXPECT_FALSE(adv->checkAdvBtnEndRace(50, report)) << "a tap that finds no video plays none";
    // One report comes from the readiness query and one from the tap. Both say that the button is
    // off and nothing was paid.
    EXPECT_EQ(reports, (std::vector<std::pair<bool, bool>>{{false, false}, {false, false}}));
    bool refreshed = false;
    adv->playAdLvlNrInterfaceBtn([&refreshed] { refreshed = true; });
    EXPECT_EQ(shows(), 0);
    EXPECT_FALSE(refreshed);
    EXPECT_EQ(data->getMoney(), 0);

    // Without any advertising service (tests in this process), no video is ever ready.
    context.ads = nullptr;
    // The context is changed after the scene has started and the manager still notices, so it does
    // not depend on the service it saw at the start.
    EXPECT_FALSE(adv->checkAdReady());
    adv->checkAdv();
    EXPECT_EQ(timeScale(), 1.0f);
}

/// One of the three ways a video comes up, and one of its results.
enum class Way { Periodic, EndRace, LevelTab };
struct ResultCase {
    Way way;
    AdResult result;
    /// The stored counter and the manager's field after the result.
    int storedCounter;
    int field;
    /// Money paid, with a level-screen prize of 40 and an end-of-race offer of 123.
    int paid;
};

std::string wayName(Way way)
{
    switch (way) {
    case Way::Periodic:
        return "Periodic";
    case Way::EndRace:
        return "EndRaceButton";
    case Way::LevelTab:
        return "LevelTab";
    }
    // Each enumerator returns inside the switch; this line gives the function a result for a value
    // outside the enum.
    return "";
}

struct VideoResults : Videos, ::testing::WithParamInterface<ResultCase> {};

TEST_P(VideoResults, CountAndPayAsTheResultSays)
{
    const ResultCase c = GetParam();
    data->setAdvPriceSmall(320); // an eighth: 40
    ASSERT_EQ(data->getAdvPriceSmall(), 40);
    // At 0 a single race start is enough to bring up the periodic video, while the buttons play
    // without lowering the counter.
    data->setAdvCnt(0);
    std::vector<std::pair<bool, bool>> reports;
    int refreshes = 0;
    switch (c.way) {
    case Way::Periodic:
        adv->checkAdv();
        break;
    case Way::EndRace:
        EXPECT_TRUE(adv->checkAdvBtnEndRace(
            123, [&reports](bool on, bool paid) { reports.emplace_back(on, paid); }));
        break;
    case Way::LevelTab:
        adv->playAdLvlNrInterfaceBtn([&refreshes] { ++refreshes; });
        break;
    }
    ASSERT_EQ(shows(), 1);
    EXPECT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(adv->isVideoUp());
    bool waited = false;
    // Work handed over during a video is held back and run once the result is in, whatever that
    // result is.
    adv->afterVideo([&waited] { waited = true; });
    EXPECT_FALSE(waited) << "what waits for the video waits for its result";

    ads.answer(c.result);
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(adv->isVideoUp());
    EXPECT_TRUE(waited);
    EXPECT_TRUE(log.contains(std::string("add ") + platform::adResultName(c.result)));
    // Stored counter and field are compared separately because they part after a failed video: the
    // store keeps its value while the field becomes 3.
    EXPECT_EQ(data->getAdvCnt(), c.storedCounter);
    EXPECT_EQ(adv->getAdvCntField(), c.field);
    EXPECT_EQ(data->getMoney(), c.paid);
    if (c.way == Way::EndRace) {
        EXPECT_EQ(reports,
                  (std::vector<std::pair<bool, bool>>{{false, c.result == AdResult::Finished}}))
            << "the button goes whatever the result; only a finished video reports a payout";
    }
    if (c.way == Way::LevelTab) {
        EXPECT_EQ(refreshes, c.result == AdResult::Finished ? 1 : 0);
    }
}

std::vector<ResultCase> resultCases()
{
    std::vector<ResultCase> cases;
    // Three ways times three results give nine cases. Only a finished video pays: 123 at the end
    // of a race, 40 on the level tab and nothing for the periodic one.
    for (const Way way : {Way::Periodic, Way::EndRace, Way::LevelTab}) {
        // The periodic video lowered the counter to -1 before it played; the buttons left it at 0.
        const int before = way == Way::Periodic ? -1 : 0;
        const int prize = way == Way::EndRace ? 123 : way == Way::LevelTab ? 40 : 0;
        cases.push_back({way, AdResult::Finished, 7, 7, prize});
        cases.push_back({way, AdResult::Skipped, 3, 3, 0});
        cases.push_back({way, AdResult::Failed, before, 3, 0});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(ThreeWays, VideoResults, ::testing::ValuesIn(resultCases()),
                         [](const ::testing::TestParamInfo<ResultCase>& named) {
                             // GoogleTest needs a distinct name for each case, and joining way and
                             // result provides it.
                             return wayName(named.param.way) +
                                    platform::adResultName(named.param.result);
                         });

TEST_F(Videos, AFinishedVideoPutsTheNextUnaskedOneEightStartsOffASkippedOneFour)
{
    data->setAdvCnt(0);
    adv->checkAdv();
    ads.answer(AdResult::Finished);
    // The finished video set the counter to 7, so seven starts reach 0 and the next one plays. The
    // skipped one sets 3, which gives three quiet starts and a video at the fourth.
    for (int start = 0; start < 7; ++start) {
        adv->checkAdv();
    }
    EXPECT_EQ(shows(), 1);
    adv->checkAdv();
    EXPECT_EQ(shows(), 2) << "the eighth start after a finished video";
    ads.answer(AdResult::Skipped);
    for (int start = 0; start < 3; ++start) {
        adv->checkAdv();
    }
    EXPECT_EQ(shows(), 2);
    adv->checkAdv();
    EXPECT_EQ(shows(), 3) << "the fourth start after a skipped video";
    // The stored -1 stays as it is, so the next start lowers it to -2 and asks for a video
    // straight away.
    ads.answer(AdResult::Failed);
    adv->checkAdv();
    EXPECT_EQ(shows(), 4) << "after a failed video the very next start tries again";
}

} // namespace
