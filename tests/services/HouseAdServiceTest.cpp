/*
 * Checks when and with what result the house ad service answers a show. The callback is not run
 * inside show but from a later update, and each test counts those updates by calling them itself,
 * without running scene frames. The forced modes share one parameterised test; the others cover a
 * scene with no ad card, cancelling, and the mode names.
 */
#include "services/HouseAdService.hpp"

#include "engine/core/Scene.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::AdResult;
using services::HouseAdService;

struct ForcedCase {
    const char* name;
    HouseAdService::Mode mode;
    // The expected isReady both before the show and again once the result is in.
    bool ready;
    AdResult result;
};

struct ForcedModes : ::testing::TestWithParam<ForcedCase> {};

TEST_P(ForcedModes, ReportTheirResultAfterOneFrameAndNeverInsideShow)
{
    const ForcedCase c = GetParam();
    platform::EngineContext context;
    platform::Scene scene(context);
    HouseAdService ads(c.mode);
    EXPECT_EQ(ads.isReady(), c.ready);

    std::optional<AdResult> heard;
    ads.show("", [&heard](AdResult result) { heard = result; });
    EXPECT_FALSE(heard.has_value()) << "never from inside show";
    EXPECT_TRUE(ads.isShowing());
    EXPECT_FALSE(ads.isReady()) << "one video at a time";
    // A ready mode answers at the second update, a mode that is not ready at the first, so only
    // the former gets this extra one.
    if (c.ready) {
        ads.update(scene);
        EXPECT_FALSE(heard.has_value()) << "one whole frame runs under the video first";
    }
    ads.update(scene);
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(*heard, c.result);
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(ads.isReady(), c.ready);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, ForcedModes,
    ::testing::Values(ForcedCase{"Fail", HouseAdService::Mode::Fail, true, AdResult::Failed},
                      ForcedCase{"Skip", HouseAdService::Mode::Skip, true, AdResult::Skipped},
                      ForcedCase{"Finish", HouseAdService::Mode::Finish, true, AdResult::Finished},
                      // Never ready; a show anyway fails at the next update.
                      ForcedCase{"None", HouseAdService::Mode::None, false, AdResult::Failed}),
    [](const ::testing::TestParamInfo<ForcedCase>& named) {
        // GoogleTest builds the test's name from this, so each case needs a unique name of letters
        // and digits.
        return std::string(named.param.name);
    });

TEST(HouseAds, WithoutACardInTheSceneTheVideoFailsAndACancelledOneIsNeverHeard)
{
    platform::EngineContext context;
    platform::Scene scene(context);
    HouseAdService ads(HouseAdService::Mode::Ready);
    std::optional<AdResult> heard;
    ads.show("", [&heard](AdResult result) { heard = result; });
    ads.update(scene);
    ads.update(scene);
    EXPECT_EQ(heard, AdResult::Failed);

    heard.reset();
    ads.show("", [&heard](AdResult result) { heard = result; });
    ads.cancel();
    // Two updates were enough to bring the failure above, so silence after two more shows that
    // cancel dropped the callback.
    ads.update(scene);
    ads.update(scene);
    EXPECT_FALSE(heard.has_value());
    EXPECT_TRUE(ads.isReady());
}

TEST(HouseAds, ModesAreNamedAsOnTheCommandLine)
{
    EXPECT_EQ(HouseAdService::parseMode("ready"), HouseAdService::Mode::Ready);
    EXPECT_EQ(HouseAdService::parseMode("none"), HouseAdService::Mode::None);
    EXPECT_EQ(HouseAdService::parseMode("fail"), HouseAdService::Mode::Fail);
    EXPECT_EQ(HouseAdService::parseMode("skip"), HouseAdService::Mode::Skip);
    EXPECT_EQ(HouseAdService::parseMode("finish"), HouseAdService::Mode::Finish);
    // An unknown word gives an empty optional, not a default mode.
    EXPECT_FALSE(HouseAdService::parseMode("maybe").has_value());
}

} // namespace
