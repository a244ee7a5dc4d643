#include "RunGame.hpp"

#include "devices/sqlite/SqliteStore.hpp"
#include "engine/store/MemoryStore.hpp"
#include "playerdata/PlayerData.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

/// The frames dumped after the player's first hard crash: at once, then 0.1, 0.3 and 1.3 s on.
const std::vector<std::string> afterTheCrash = {"crash0", "crash1", "crash2", "crash3"};

/// A level-50 beach race (ten fast riders) with the player's rider left alone: untouched it
/// circles near the grid until the field comes round and rams it. The run waits for the log line
/// of the player's first hard crash and dumps the frames after it.
struct HardCrashRun {
    testrun::TempDir dir;
    testrun::RunResult result;
    /// The save file the run left, read as the game's next launch would.
    mutable platform::MemoryStore save;

    explicit HardCrashRun(const std::string& before)
    {
        std::string script = before + "until-log hard crash 120\n";
        const double waits[] = {0.0, 0.1, 0.2, 1.0};
        for (std::size_t i = 0; i < afterTheCrash.size(); ++i) {
            if (waits[i] > 0.0) {
                script += "wait " + std::to_string(waits[i]) + "\n";
            }
            script += "dump " + (dir.path() / (afterTheCrash[i] + ".json")).string() + "\n";
        }
        result = testrun::runGame({"--headless", "--seed", "1", "--data-dir",
                                   (dir.path() / "data").string(), "--race", "0", "50"},
                                  script, dir);
        std::string reason;
        platform::SqliteStore::copyReadOnly(dir.path() / "data" / "prefs.sqlite3", save, reason);
    }

    nlohmann::json dump(const std::string& name) const
    {
        std::ifstream in(dir.path() / (name + ".json"));
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json::object();
    }

    /// The logged speed of the hard crash ("hard crash: 2.47").
    std::string crashLine() const
    {
        const auto at = result.output.find("hard crash: ");
        return at == std::string::npos
                   ? std::string{}
                   : result.output.substr(at, result.output.find('\n', at) - at);
    }
};

/// The dump's entry of the object at `path`; valid while the dump lives.
const nlohmann::json* objectAt(const nlohmann::json& dump, const std::string& path)
{
    const auto objects = dump.find("objects");
    if (objects == dump.end()) {
        return nullptr;
    }
    for (const auto& object : *objects) {
        if (object.value("path", "") == path) {
            return &object;
        }
    }
    return nullptr;
}

/// The player's rider: the one whose ring is shown.
std::string playerRider(const nlohmann::json& dump)
{
    for (const auto& object : dump.value("objects", nlohmann::json::array())) {
        const std::string path = object.value("path", "");
        const auto slash = path.find("/playerMarker");
        if (slash != std::string::npos && object.value("active", false)) {
            return path.substr(0, slash);
        }
    }
    return {};
}

/// How far the main camera stands from where it rests (the origin), in world units.
float cameraOffset(const nlohmann::json& dump)
{
    const nlohmann::json* camera = objectAt(dump, "MainCamera");
    if (camera == nullptr) {
        ADD_FAILURE() << "no MainCamera in the dump";
        return -1.0f;
    }
    const auto& p = (*camera)["position"];
    return std::hypot(p[0].get<float>(), p[1].get<float>());
}

TEST(HardCrashRun, TheBumpThrowsSparksTheSizeOfARiderThatStayInTheFramesAfterIt)
{
    const HardCrashRun run("");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    const std::string player = playerRider(run.dump("crash0"));
    ASSERT_FALSE(player.empty()) << run.result.output;
    // Above the sparks' threshold of 2.25, and the first such bump, so the sparks were idle.
    const float speed = std::stof(run.crashLine().substr(std::string("hard crash: ").size()));
    ASSERT_GT(speed, 2.25f) << run.crashLine();

    // A burst of the speed's whole part (two at 2.5), each big enough to see on a 360-pixel-wide
    // phone (0.2 world units are 10 pixels there), alive and visible a third of a second later.
    const struct {
        const char* frame;
        float smallest;
    } frames[] = {{"crash0", 0.4f}, {"crash1", 0.3f}, {"crash2", 0.2f}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.frame);
        const nlohmann::json dump = run.dump(f.frame);
        const nlohmann::json* sparks = objectAt(dump, player + "/particleCollision");
        ASSERT_NE(sparks, nullptr);
        EXPECT_EQ((*sparks)["particleCount"].get<int>(), static_cast<int>(speed));
        for (const auto& size : (*sparks)["particleSizes"]) {
            EXPECT_GE(size.get<float>(), f.smallest);
        }
    }
}

TEST(HardCrashRun, TheCameraShakesOnlyWithTheOptionOnAndTheRaceRunsTheSameEitherWay)
{
    const HardCrashRun shaking("");
    const HardCrashRun still("set-int optShake 0\nexpect-int optShake 0\n");
    ASSERT_EQ(shaking.result.exitCode, 0) << shaking.result.output;
    ASSERT_EQ(still.result.exitCode, 0) << still.result.output;

    EXPECT_TRUE(playerdata::PlayerData(shaking.save).getOptShake()) << "on by default";
    EXPECT_FALSE(shaking.save.hasKey("optShake")) << "nothing written without a change";
    EXPECT_FALSE(playerdata::PlayerData(still.save).getOptShake());
    EXPECT_EQ(still.save.getInt("optShake", -1), 0);

    // Thrown at the crash and the frames after it, more than a phone's pixel (0.02 units)...
    const float thrown =
        std::max(cameraOffset(shaking.dump("crash0")), cameraOffset(shaking.dump("crash1")));
    EXPECT_GT(thrown, 0.02f);
    EXPECT_LT(thrown, 0.3f) << "a jolt, not a leap across the track";
    // ...and back where it rests when the shake is over.
    EXPECT_EQ(cameraOffset(shaking.dump("crash3")), 0.0f);
    for (const std::string& frame : afterTheCrash) {
        EXPECT_EQ(cameraOffset(still.dump(frame)), 0.0f) << frame;
    }

    // The same crash, and the same race after it: the shake moves nothing but the picture.
    EXPECT_EQ(shaking.crashLine(), still.crashLine());
    const nlohmann::json a = shaking.dump("crash3");
    const nlohmann::json b = still.dump("crash3");
    for (int i = 0; i <= 10; ++i) {
        const std::string rider = "rider" + std::to_string(i);
        const nlohmann::json* x = objectAt(a, rider);
        const nlohmann::json* y = objectAt(b, rider);
        ASSERT_TRUE(x != nullptr && y != nullptr) << rider;
        EXPECT_EQ((*x)["position"], (*y)["position"]) << rider;
    }
}

} // namespace
