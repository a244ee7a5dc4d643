#include "RunGame.hpp"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

namespace {

using nlohmann::json;

json readDump(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

const json* objectAt(const json& dump, const std::string& path)
{
    for (const json& o : dump["objects"]) {
        if (o.value("path", "") == path) {
            return &o;
        }
    }
    return nullptr;
}

/// The end-of-race card is in view when its panel is shown with its centre inside the 720 x 1280
/// canvas and its picture more than half opaque.
bool cardInView(const json& dump)
{
    const json* panel = objectAt(dump, "EndRaceInterface/panel");
    const json* art = objectAt(dump, "EndRaceInterface/panel/panelArt");
    if (panel == nullptr || art == nullptr || !panel->value("active", false)) {
        return false;
    }
    const float x = (*panel)["position"][0].get<float>();
    const float y = (*panel)["position"][1].get<float>();
    return std::abs(x) < 360.0f && std::abs(y) < 640.0f && art->value("alpha", 0.0f) > 0.5f;
}

/// The gap the finish camera shows, "-00:00:066" when the player is ahead.
std::string gapShown(const json& dump)
{
    const json* gap =
        objectAt(dump, "RaceVisualEffects/MetaCamera/metaCameraInterface/textTimeDifference");
    return gap != nullptr && gap->value("active", false) ? gap->value("text", "") : "";
}

TEST(PhotoFinishRun, TheCardStaysOutOfViewWhileTheFinishCameraShowsTheRidersOnTheLine)
{
    // The race of tests/scripts/photo-finish.script: the player's rider waits 3.42 s before its
    // autopilot takes over and beats a computer rider by 0.15 s, inside the 0.2 s of a close
    // finish.
    testrun::TempDir dir;
    const auto during = dir.path() / "during.json";
    const auto after = dir.path() / "after.json";
    const auto result = testrun::runGame(
        {"--headless", "--seed", "2", "--data-dir", dir.path().string(), "--race", "0", "3"},
        "autopilot off\nwait 3.42\nautopilot on\nuntil MetaCamera 60\n"
        // The slow motion lasts 2.25 s of real time.
        "wait 1\nexpect-active MetaCamera\ndump " +
            during.string() +
            "\n"
            "wait 3\nexpect-inactive MetaCamera\ndump " +
            after.string() + "\n",
        dir);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const json slow = readDump(during);
    const json later = readDump(after);
    ASSERT_FALSE(slow.is_discarded());
    ASSERT_FALSE(later.is_discarded());
    const json* screen = objectAt(slow, "EndRaceInterface");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->value("active", false)) << "the end-of-race screen opened at the finish";
    EXPECT_FALSE(cardInView(slow)) << "the card covers the photo finish";
    EXPECT_EQ(gapShown(slow), "-00:00:150") << "the player won by 150 ms";
    EXPECT_TRUE(cardInView(later)) << "the card flies in after the photo finish";
}

} // namespace
